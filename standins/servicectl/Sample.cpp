#include "standins/servicectl/Sample.h"

#include "standins/servicectl/Command.h"

namespace {

const Command kSample(L"sample", L"", L"Adds a few made-up alarms and log records of every kind.",
                      [](const Arguments&) {
                        for (const auto load : Sample::All())
                          load();
                      });

}  // namespace

std::vector<void (*)()>& Sample::All() {
  static std::vector<void (*)()> loaders;
  return loaders;
}
