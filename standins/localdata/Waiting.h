// For a program that has nothing else to do while the data manager works.
#pragma once

#include "platform/window/Handles.h"
#include "sdk/LocalDataMgr.h"

namespace localdata {

struct TaskResult {
  bool operator==(const TaskResult&) const = default;

  int error;
  int count;
};

// Calls start(handler) and waits for the task's end. A refusal is answered as the error.
template <class Start>
TaskResult RunTask(Start&& start) {
  struct Handler : ICSScanHandler {
    int OnScanProgress(int, int, int) override { return 1; }
    void OnScanEnd(int error, int count) override {
      result = {error, count};
      SetEvent(ended.get());
    }

    TaskResult result = {};
    UniqueHandle ended = CreateManualResetEvent();
  } handler;

  if (const int refusal = start(&handler)) return {refusal, -1};
  WaitForSingleObject(handler.ended.get(), INFINITE);
  return handler.result;
}

struct DataMgrEnder {
  void operator()(ILocalDataMgr* manager) const { manager->Uninit(); }
};
using UniqueDataMgr = std::unique_ptr<ILocalDataMgr4, DataMgrEnder>;

}  // namespace localdata
