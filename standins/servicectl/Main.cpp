// servicectl.exe: plays the client's services and its console, for people and tests alike.
#include <algorithm>
#include <ranges>

#include "platform/window/File.h"
#include "standins/servicectl/Command.h"

namespace {

Arguments SplitWords(std::wstring_view text) {
  Arguments words;
  for (const auto word : std::views::split(text, L' ')) {
    words.emplace_back(std::wstring_view(word.begin(), word.end()));
  }
  return words;
}

void WriteLine(DWORD stream, const CString& line) {
  const HANDLE out = GetStdHandle(stream);
  const CString text = line + L"\r\n";
  DWORD written = 0;
  if (!WriteConsoleW(out, text.GetString(), text.GetLength(), &written, nullptr)) {
    WriteAll(out, ToUtf8(text));
  }
}

CString GetUsage(const Command& command) {
  return FormatText(L"%s %s", command.name, command.parameters).Trim();
}

bool Accepts(const Command& command, size_t count) {
  const Arguments words = SplitWords(command.parameters);
  const auto required = static_cast<size_t>(
      std::ranges::count_if(words, [](const CString& word) { return word.Left(1) != L"["; }));
  return count >= required &&
         (count <= words.size() || CString(command.parameters).Find(L"...") >= 0);
}

void Dispatch(const Arguments& line) {
  for (const Command* command : Command::All()) {
    const Arguments name = SplitWords(command->name);
    if (!std::ranges::equal(name, line | std::views::take(name.size()))) continue;

    const Arguments arguments(line.begin() + std::ssize(name), line.end());
    Require(Accepts(*command, arguments.size()), L"usage: servicectl " + GetUsage(*command));
    return command->run(arguments);
  }
  Require(false, L"no such command; try: servicectl help");
}

const Command kHelp(L"help", L"", L"Lists the commands.", [](const Arguments&) {
  for (const Command* command : Command::All()) {
    PrintLine(GetUsage(*command) + L"\r\n    " + command->help);
  }
});

}  // namespace

Command::Command(const wchar_t* name, const wchar_t* parameters, const wchar_t* help,
                 void (*run)(const Arguments&))
    : name(name), parameters(parameters), help(help), run(run) {
  const auto byName = [](const Command* command) { return std::wstring_view(command->name); };
  All().insert(std::ranges::upper_bound(All(), byName(this), {}, byName), this);
}

std::vector<const Command*>& Command::All() {
  static std::vector<const Command*> commands;
  return commands;
}

int ParseNumber(const CString& text) {
  wchar_t* end = nullptr;
  errno = 0;
  const long number = wcstol(text, &end, text.Left(2) == L"0x" ? 16 : 10);
  Require(!text.IsEmpty() && !*end && errno == 0, L"not a number: " + text);
  return number;
}

void PrintLine(const CString& line) {
  WriteLine(STD_OUTPUT_HANDLE, line);
}

CString GetEnvironmentText(const wchar_t* name) {
  return _wgetenv(name);
}

int wmain(int argc, wchar_t** argv) {
  try {
    Dispatch(argc > 1 ? Arguments(argv + 1, argv + argc) : Arguments{L"help"});
    return 0;
  } catch (const std::exception& error) {
    WriteLine(STD_ERROR_HANDLE, L"servicectl: " + FromUtf8(error.what()));
    return 1;
  }
}
