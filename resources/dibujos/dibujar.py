#!/usr/bin/env python3
"""Draws the document-type icons and the default cover as small GIF files.

Run by hand after changing a drawing; the GIF files it writes are checked in
under resources/iconos and resources/Portadas. Plain Python, no libraries:
each picture is a grid of palette indices painted with a few shapes.
"""
import math
import os
import struct

AQUI = os.path.dirname(os.path.abspath(__file__))
RAIZ = os.path.dirname(AQUI)

PALETA = [
    (255, 255, 255),  # 0 fondo (transparente)
    (0, 0, 0),        # 1 contorno
    (178, 34, 34),    # 2 rojo
    (30, 90, 170),    # 3 azul
    (240, 200, 60),   # 4 amarillo
    (60, 140, 60),    # 5 verde
    (200, 200, 200),  # 6 gris claro
    (110, 110, 110),  # 7 gris
    (140, 80, 30),    # 8 madera
    (250, 245, 225),  # 9 papel
    (120, 60, 150),   # 10 violeta
    (20, 20, 60),     # 11 azul noche
]


class Lienzo:
    def __init__(self, ancho, alto, fondo=0):
        self.ancho, self.alto = ancho, alto
        self.p = [[fondo] * ancho for _ in range(alto)]

    def punto(self, x, y, c):
        if 0 <= x < self.ancho and 0 <= y < self.alto:
            self.p[y][x] = c

    def rect(self, x0, y0, x1, y1, c, borde=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.punto(x, y, c)
        if borde is not None:
            for x in range(x0, x1 + 1):
                self.punto(x, y0, borde)
                self.punto(x, y1, borde)
            for y in range(y0, y1 + 1):
                self.punto(x0, y, borde)
                self.punto(x1, y, borde)

    def circulo(self, cx, cy, r, c, borde=None):
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                d = math.hypot(x - cx, y - cy)
                if d <= r:
                    self.punto(x, y, borde if borde is not None and d > r - 1 else c)

    def linea(self, x0, y0, x1, y1, c, grueso=1):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            x = round(x0 + (x1 - x0) * i / n)
            y = round(y0 + (y1 - y0) * i / n)
            for dx in range(grueso):
                for dy in range(grueso):
                    self.punto(x + dx, y + dy, c)


def gif(lienzo, ruta):
    """Writes an 8-bit GIF whose LZW stream sends a clear code often enough
    that every code stays 9 bits wide (a valid, uncompressed stream)."""
    paleta = PALETA + [(0, 0, 0)] * (256 - len(PALETA))
    salida = bytearray(b"GIF89a")
    salida += struct.pack("<HHBBB", lienzo.ancho, lienzo.alto, 0xF7, 0, 0)
    for r, g, b in paleta:
        salida += bytes((r, g, b))
    salida += bytes((0x21, 0xF9, 4, 1, 0, 0, 0, 0))  # index 0 transparent
    salida += b"\x2c" + struct.pack("<HHHHB", 0, 0, lienzo.ancho, lienzo.alto, 0)
    salida += bytes((8,))
    codigos = []
    pixeles = [c for fila in lienzo.p for c in fila]
    for i, c in enumerate(pixeles):
        if i % 254 == 0:
            codigos.append(256)
        codigos.append(c)
    codigos.append(257)
    bits = 0
    nbits = 0
    datos = bytearray()
    for c in codigos:
        bits |= c << nbits
        nbits += 9
        while nbits >= 8:
            datos.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        datos.append(bits & 0xFF)
    for i in range(0, len(datos), 255):
        trozo = datos[i:i + 255]
        salida += bytes((len(trozo),)) + trozo
    salida += b"\x00\x3b"
    os.makedirs(os.path.dirname(ruta), exist_ok=True)
    with open(ruta, "wb") as f:
        f.write(salida)


def libro(l, x, y, color):
    l.rect(x, y, x + 17, y + 23, color, 1)
    l.rect(x + 3, y + 1, x + 16, y + 22, 9)
    l.rect(x + 1, y + 1, x + 2, y + 22, color)
    for k in range(4):
        l.linea(x + 5, y + 5 + 4 * k, x + 14, y + 5 + 4 * k, 7)


def lite():
    l = Lienzo(32, 32)
    libro(l, 7, 4, 2)
    return l


def perio():
    l = Lienzo(32, 32)
    l.rect(4, 5, 27, 26, 9, 1)
    l.rect(7, 8, 24, 11, 11)
    l.rect(7, 14, 14, 23, 6)
    for k in range(5):
        l.linea(17, 14 + 2 * k, 24, 14 + 2 * k, 7)
    return l


def otros():
    l = Lienzo(32, 32)
    l.rect(5, 20, 26, 25, 3, 1)
    l.rect(7, 14, 24, 19, 5, 1)
    l.rect(4, 8, 25, 13, 2, 1)
    return l


def multi():
    l = Lienzo(32, 32)
    l.rect(3, 4, 25, 19, 11, 1)
    l.rect(5, 6, 23, 17, 3)
    l.rect(11, 20, 17, 23, 7)
    l.circulo(22, 22, 7, 6, 1)
    l.circulo(22, 22, 2, 0, 1)
    return l


def cine():
    l = Lienzo(32, 32)
    l.rect(3, 7, 28, 24, 11, 1)
    for x in range(5, 27, 4):
        l.rect(x, 8, x + 1, 9, 9)
        l.rect(x, 22, x + 1, 23, 9)
    l.rect(6, 12, 14, 19, 4)
    l.rect(17, 12, 25, 19, 3)
    return l


def corchea(l, x, y, c):
    l.circulo(x, y, 3, c)
    l.linea(x + 3, y, x + 3, y - 14, c)
    l.linea(x + 3, y - 14, x + 8, y - 9, c, 2)


def clasica():
    l = Lienzo(32, 32)
    l.circulo(13, 20, 7, 8, 1)
    l.circulo(13, 11, 5, 8, 1)
    l.linea(13, 2, 13, 28, 1)
    corchea(l, 23, 24, 10)
    return l


def pop():
    l = Lienzo(32, 32)
    l.circulo(12, 20, 8, 2, 1)
    l.circulo(12, 20, 2, 1)
    l.linea(15, 15, 27, 3, 8, 2)
    corchea(l, 24, 27, 3)
    return l


def diapo():
    l = Lienzo(32, 32)
    l.rect(3, 3, 28, 28, 6, 1)
    l.rect(8, 8, 23, 23, 3, 1)
    l.rect(9, 17, 22, 22, 5)
    l.circulo(18, 12, 2, 4)
    return l


def portada():
    l = Lienzo(96, 128, 9)
    l.rect(0, 0, 95, 127, 9, 7)
    l.rect(8, 8, 87, 24, 3)
    l.rect(8, 104, 87, 119, 3)
    libro(l, 25, 44, 2)
    libro(l, 46, 48, 3)
    l.linea(20, 74, 75, 74, 8, 2)
    return l


def main():
    for nombre, dibujo in [("Lite.gif", lite), ("perio.gif", perio), ("Otros.gif", otros),
                           ("multi.gif", multi), ("Cine.gif", cine), ("CLASICA.gif", clasica),
                           ("POP.GIF", pop), ("Diapo.gif", diapo)]:
        gif(dibujo(), os.path.join(RAIZ, "iconos", nombre))
    gif(portada(), os.path.join(RAIZ, "Portadas", "Norvi32r.GIF"))


if __name__ == "__main__":
    main()
