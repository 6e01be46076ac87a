// TARNDbCom.dll, the log database. Requests and records alike are sets of named values; the value
// "function" says what a request asks for. Texts are UTF-8.
#pragma once

#include <memory>

#include "sdk/Sdk.h"

namespace TARN {

constexpr char kDataLogicName[] = "quil.tarn.ITarnDataLogic";
constexpr int kDataLogicVersion = 2;

// The results of the getters; any other value means that there is no such key.
constexpr int kOk = 0;
constexpr int kBufferTooSmall = 201;

struct ITarnValues {
  SDK_UNUSED_SLOTS(0, 2)
  virtual void SetInt(const char* key, int value) = 0;
  virtual void SetString(const char* key, const char* value) = 0;
  SDK_UNUSED_SLOTS(4, 2)
  virtual int GetInt(const char* key, int* value) = 0;
  SDK_UNUSED_SLOTS(7, 1)
  // `size` is the buffer's, and then what the text needs, its terminator included.
  virtual int GetString(const char* key, char* buffer, int* size) = 0;
};

struct ITarnObject {
  SDK_UNUSED_SLOTS(0, 2)
  virtual void Release() = 0;
};

struct ITarnData : ITarnValues, ITarnObject {};

struct DataReleaser {
  void operator()(ITarnData* data) const { data->Release(); }
};
using UniqueData = std::unique_ptr<ITarnData, DataReleaser>;

struct [[gnu::packed]] RowBlock {
  BYTE reserved[180];
  ITarnData* record;  // Valid during the callback only.
};

struct ITarnDataCallBack {
  // On the querying thread, before QueryData returns. False stops the delivery.
  virtual bool OnTarnData(int notifyId, const RowBlock* row, int reserved) = 0;
};

struct ITarnDataLogic {
  SDK_UNUSED_SLOTS(0, 2)
  virtual void Advise(ITarnDataCallBack* callback) = 0;
  virtual void Unadvise(ITarnDataCallBack* callback) = 0;
  SDK_UNUSED_SLOTS(4, 11)
  virtual int GetVersion() = 0;
  SDK_UNUSED_SLOTS(16, 2)
  virtual bool PushData(ITarnData* record) = 0;
  virtual bool QueryData(ITarnData* request) = 0;
  // The caller owns the result.
  virtual ITarnData* CreateData() = 0;
};

// Reached by dynamic_cast; an older library has none.
struct ITarnDataLogic5 : ITarnDataLogic {};

// Export "CreateInterface". The object lives as long as the library.
using CreateInterfaceFn = bool(const char* name, ITarnDataLogic** out);

}  // namespace TARN
