// The commands of servicectl. Each subject has a file that defines its commands as static objects.
#pragma once

#include <stdexcept>
#include <vector>

#include "platform/window/String.h"

using Arguments = std::vector<CString>;

struct Command {
  // `name` is one or more words. `parameters` is shown in the help and also sets how many
  // arguments are taken: one for each word, of which [WORD] is optional and WORD... repeats.
  // `run` reports a failure by throwing.
  Command(const wchar_t* name, const wchar_t* parameters, const wchar_t* help,
          void (*run)(const Arguments&));

  static std::vector<const Command*>& All();

  const wchar_t* name;
  const wchar_t* parameters;
  const wchar_t* help;
  void (*run)(const Arguments&);
};

// Ends the command with that message unless the condition holds.
inline void Require(bool condition, const CString& otherwise) {
  if (!condition) throw std::runtime_error(ToUtf8(otherwise));
}

// Decimal, or hexadecimal after "0x".
int ParseNumber(const CString& text);

// One line on the standard output: as text on a console, else as UTF-8.
void PrintLine(const CString& line);

// Empty when it is not set.
CString GetEnvironmentText(const wchar_t* name);
