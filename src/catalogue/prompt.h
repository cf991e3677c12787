#pragma once
// The registration-number prompt as the catalogue editor sees it: the prompt
// lives in a folder above this one and opens the editor on a document; the
// editor hands back through this interface, which the prompt implements.
namespace catalogo {

class PromptRegistro {
public:
  virtual ~PromptRegistro() = default;
  // The window it opened has closed: it takes the next number.
  virtual void retomar() = 0;
};

} // namespace catalogo
