/*
 * Pins the binary layout of the SDK's interfaces: each row pairs an operation with the position it
 * must have in its virtual table, and a few assertions do the same for structures. A compiled call
 * through an interface uses only that position, so a shifted declaration would still compile and
 * call a different function. SlotOf takes the position from the member pointer, and ExpectSlots
 * reports each mismatch by name without stopping at the first. The rows name only some operations;
 * the numbers skipped between them belong to entries that must stay declared, even if nothing
 * calls them.
 */
#include "tests/sdk/Slots.h"

#include "sdk/FamilyObjects.h"
#include "sdk/HostSetting.h"
#include "sdk/IpcUser.h"
#include "sdk/LocalDataMgr.h"
#include "sdk/MsgClient.h"
#include "sdk/TarnDataLogic.h"
#include "sdk/TrustedLoading.h"
#include "sdk/VersionLibraries.h"
#include "sdk/plexa/Engine.h"
#include "sdk/plexa/MainThreadClub.h"
#include "sdk/plexa/Proxy.h"

using namespace plexasUI;

// With 8-byte pointers, position 3 lies at offset 24; GCC stores 25, and 25 / 8 gives 3 again. In
// a COM interface the three operations of IUnknown take 0 to 2, so 3 is the first place for one of
// its own. An operation that is not virtual has its address in that word instead, and its row
// fails.
TEST(Slots, TrustedLoading) {
  ExpectSlots({
      SLOT(IFileTrustChecker::VerifyFile, 3),
      SLOT(IModuleLoader::LoadModuleEx, 3),
      SLOT(IModuleLoader::LoadModule, 6),
      SLOT(IProcessLauncher::Launch, 3),
      SLOT(ITrustPolicy::IsCheckWaived, 7),
  });
}

// Adding or removing a virtual function shifts all those declared after it in the same table, so
// the first row to fail points near the change. The later versions of an interface count on from
// the earlier one: ILocalDataMgr is checked up to 54, and ILocalDataMgr2 starts at 55. The two
// handler interfaces begin with a virtual destructor, which GCC gives two entries: OnScanProgress
// lies at 2 in its table and is expected at 1, after a destructor counted as one.
TEST(Slots, LocalDataMgr) {
  ExpectSlots({
      SLOT(ILocalDataMgr::Uninit, 1),
      SLOT(ILocalDataMgr::ScanFolderForAppend, 2),
      SLOT(ILocalDataMgr::StartScan, 3),
      SLOT(ILocalDataMgr::Stop, 4),
      SLOT(ILocalDataMgr::GetLastScanInfo, 5),
      SLOT(ILocalDataMgr::QueryFileCount, 6),
      SLOT(ILocalDataMgr::CountAppendedItems, 7),
      SLOT(ILocalDataMgr::CountImportedItems, 8),
      SLOT(ILocalDataMgr::CountScanExceptions, 9),
      SLOT(ILocalDataMgr::GetItemCount, 10),
      SLOT(ILocalDataMgr::EnumItems, 11),
      SLOT(ILocalDataMgr::EnumAppendedItems, 12),
      SLOT(ILocalDataMgr::EnumImportedItems, 13),
      SLOT(ILocalDataMgr::EnumScanExceptions, 14),
      SLOT(ILocalDataMgr::StopScanExceptionEnum, 15),
      SLOT(ILocalDataMgr::AppendFileItem, 17),
      SLOT(ILocalDataMgr::AddScanException, 21),
      SLOT(ILocalDataMgr::SetScanExceptionMark, 24),
      SLOT(ILocalDataMgr::DeleteMarkedScanExceptions, 25),
      SLOT(ILocalDataMgr::CreateFileItem, 26),
      SLOT(ILocalDataMgr::PrepareAppendEnum, 27),
      SLOT(ILocalDataMgr::CancelScan, 28),
      SLOT(ILocalDataMgr::ExportList, 30),
      SLOT(ILocalDataMgr::ImportList, 32),
      SLOT(ILocalDataMgr::ApplyList, 34),
      SLOT(ILocalDataMgr::SetImportedItemMark, 36),
      SLOT(ILocalDataMgr::SetItemMark, 37),
      SLOT(ILocalDataMgr::SetAppendedItemMark, 38),
      SLOT(ILocalDataMgr::ResetListState, 39),
      SLOT(ILocalDataMgr::GetTaskState, 40),
      SLOT(ILocalDataMgr::AddWhiteListFile, 41),
      SLOT(ILocalDataMgr::CheckScanException, 43),
      SLOT(ILocalDataMgr::IsHashInWhiteList, 44),
      SLOT(ILocalDataMgr::ResetItemMarks, 45),
      SLOT(ILocalDataMgr::ResetImportedItemMarks, 46),
      SLOT(ILocalDataMgr::AddTrustItem, 48),
      SLOT(ILocalDataMgr::DeleteMarkedTrustItems, 49),
      SLOT(ILocalDataMgr::SetTrustMark, 50),
      SLOT(ILocalDataMgr::CheckTrustItem, 51),
      SLOT(ILocalDataMgr::CountTrustItems, 52),
      SLOT(ILocalDataMgr::EnumTrustItems, 53),
      SLOT(ILocalDataMgr::StopTrustEnum, 54),
      SLOT(ILocalDataMgr2::GetScanTime, 55),
      SLOT(ILocalDataMgr2::StartScanEx, 56),
      SLOT(ILocalDataMgr3::AddSetupTrace, 59),
      SLOT(ILocalDataMgr3::DeleteSetupTrace, 60),
      SLOT(ILocalDataMgr3::EnumSetupTrace, 61),
      SLOT(ILocalDataMgr4::SetSearchFields, 62),
      SLOT(ILocalDataMgr4::SetProcessTrust, 63),
      SLOT(ICSFileItem::Destroy, 0),
      SLOT(ICSFileItem::LoadFromFile, 2),
      SLOT(ICSFileItem::IsFolder, 4),
      SLOT(ICSFileItem::GetMark, 5),
      SLOT(ICSFileItem::GetFileName, 7),
      SLOT(ICSFileItem::GetExtension, 8),
      SLOT(ICSFileItem::GetFullPath, 9),
      SLOT(ICSFileItem::GetKey1, 14),
      SLOT(ICSFileItem::GetKey2, 15),
      SLOT(ICSFileItem::GetTime, 16),
      SLOT(ICSFileItem3::IsProcessTrusted, 17),
      SLOT(ICSFileItem3::GetFlags, 18),
      SLOT_AFTER_DESTRUCTOR(ICSScanHandler::OnScanProgress, 1),
      SLOT_AFTER_DESTRUCTOR(ICSScanHandler::OnScanEnd, 4),
      SLOT_AFTER_DESTRUCTOR(ICSFileHandler::OnFileItem, 1),
      SLOT_AFTER_DESTRUCTOR(ICSFileHandler::OnEnumEnd, 3),
  });
}

// Not every interface here starts with the operations of IUnknown: Register is at 0, where
// QueryInterface would otherwise be.
TEST(Slots, Update) {
  ExpectSlots({
      SLOT(IMsgClient::Register, 0),
      SLOT(IMsgClient::Send, 4),
      SLOT(IMsgClient::Subscribe, 7),
      SLOT(IMsgClient::SetReceiveCallback, 9),
      SLOT(IMsgClient::SetSendResultCallback, 11),
      SLOT(IVirusLibVer::Release, 2),
  });
  // Offsets of members are constants, so a wrong layout already stops the build, while the rows
  // above are compared only when the test runs.
  static_assert(offsetof(UpdateAgentMsg, type) == 4 && offsetof(UpdateAgentMsg, length) == 16 &&
                offsetof(UpdateAgentMsg, body) == 24);
}

// GetSubInterface at 67 also guards the number of entries before it: one too many or too few
// anywhere in the interfaces that IHostSetting3 extends moves it.
TEST(Slots, HostSetting) {
  ExpectSlots({
      SLOT(IHostSetting::ReloadConfig, 2),
      SLOT(IHostSetting::GetDeviceInfo, 9),
      SLOT(IHostSetting::SetDeviceState, 14),
      SLOT(IHostSetting::SaveDeviceConfig, 16),
      SLOT(IHostSetting::GetUserByName, 17),
      SLOT(IHostSetting::GetUserById, 18),
      SLOT(IHostSetting::Login, 21),
      SLOT(IHostSetting::GetIdleLockMinutes, 41),
      SLOT(IHostSetting3::GetSubInterface, 67),
      SLOT(IDeviceControl::SetState, 3),
      SLOT(IOtpVerifier::Login, 2),
      SLOT(IOtpVerifier::GetCode, 3),
      SLOT(IOtpVerifier::GetCurrentCode, 6),
      SLOT(IOtpVerifier::Commit, 7),
      SLOT(IConfigImport::CheckFormat, 2),
      SLOT(IConfigImport::Decode, 3),
      SLOT(IConfigImport::Apply, 5),
      SLOT(ILogonUser::GetUserName, 1),
      SLOT(ILogonUser::GetRole, 3),
      SLOT(ISharedMemory::Close, 2),
      SLOT(ISharedMemory::SetView, 3),
      SLOT(ISharedMemory::GetBuffer, 5),
      SLOT(ISharedMemory::Lock, 7),
      SLOT(ISharedMemory::Unlock, 8),
  });
}

// SetInt and Release of ITarnData can both be at 2 only if they come from different base classes:
// SlotOf gives the position within the table of the base that declares the operation and ignores
// where that base lies in the object.
TEST(Slots, LogDatabase) {
  ExpectSlots({
      SLOT(TARN::ITarnData::SetInt, 2),
      SLOT(TARN::ITarnData::SetString, 3),
      SLOT(TARN::ITarnData::GetInt, 6),
      SLOT(TARN::ITarnData::GetString, 8),
      SLOT(TARN::ITarnData::Release, 2),
      SLOT(TARN::ITarnDataLogic5::Advise, 2),
      SLOT(TARN::ITarnDataLogic5::Unadvise, 3),
      SLOT(TARN::ITarnDataLogic5::GetVersion, 15),
      SLOT(TARN::ITarnDataLogic5::PushData, 18),
      SLOT(TARN::ITarnDataLogic5::QueryData, 19),
      SLOT(TARN::ITarnDataLogic5::CreateData, 20),
  });
}

// The rows leave out 4 and 6 to 8, so these entries may change their names but not their number.
TEST(Slots, ClientAgent) {
  ExpectSlots({
      SLOT(IIPCUser::Start, 3),
      SLOT(IIPCUser::Query, 5),
      SLOT(IIPCUser::SetOption, 9),
  });
}

// One row for each interface checks how many entries come before the operation, not their order:
// two earlier ones that changed places would go unnoticed.
TEST(Slots, FamilyObjects) {
  ExpectSlots({SLOT(IOrvBaseObject::GetItem, 21), SLOT(IOrvUtilObject::Query, 7)});
}

// The same number under different interfaces is no clash, as each has its own table: 58 is SetText
// in Iplexa and in IplexaButton, but SetImageFile in IplexaImage. An entry added among the
// operations that IplexaElement hands down would shift the rows of each interface built on it, so
// many failures at once point to the base. Each operation named here must have a single overload,
// since otherwise the type of its member pointer could not be deduced.
TEST(Slots, Elements) {
  ExpectSlots({
      SLOT(IplexaFont::GetHandle, 10),
      SLOT(IplexaElement::GetTheme, 8),
      SLOT(IplexaElement::SetId, 10),
      SLOT(IplexaElement::GetId, 11),
      SLOT(IplexaElement::SetToolTip, 13),
      SLOT(IplexaElement::GetRect, 16),
      SLOT(IplexaElement::SetRect, 17),
      SLOT(IplexaElement::SetTabOrder, 21),
      SLOT(IplexaElement::GetTopElement, 22),
      SLOT(IplexaElement::ModifyStyle, 23),
      SLOT(IplexaElement::GetStyle, 24),
      SLOT(IplexaElement::ModifyStyleEx, 26),
      SLOT(IplexaElement::ModifyState, 28),
      SLOT(IplexaElement::SetFlags, 31),
      SLOT(IplexaElement::GetFont, 35),
      SLOT(IplexaElement::Invalidate, 39),
      SLOT(IplexaElement::SetRedraw, 40),
      SLOT(IplexaElement::GetHostWindow, 41),
      SLOT(IplexaElement::GetResource, 42),
      SLOT(IplexaElement::GetParent, 43),
      SLOT(IplexaElement::SetParent, 44),
      SLOT(IplexaElement::GetItemData, 47),
      SLOT(IplexaElement::SetItemData, 48),
      SLOT(Iplexa::SetText, 58),
      SLOT(Iplexa::SetNotify, 60),
      SLOT(Iplexa::SetTextInset, 65),
      SLOT(Iplexa::SetCursor, 71),
      SLOT(Iplexa::SetTheme, 73),
      SLOT(IplexaContainer::GetChild, 59),
      SLOT(IplexaContainer::AppendChild, 61),
      SLOT(IplexaContainer::RemoveAllChildren, 63),
      SLOT(IplexaContainer::GetElementById, 66),
      SLOT(IplexaContainer::Relayout, 68),
      SLOT(IplexaPanel::SetImage, 74),
      SLOT(IplexaPanel::GetAlpha, 76),
      SLOT(IplexaButton::SetText, 58),
      SLOT(IplexaButton::SetKind, 61),
      SLOT(IplexaButton::SetImage, 65),
      SLOT(IplexaButton::SetCursor, 71),
      SLOT(IplexaButton::SetTheme, 73),
      SLOT(IplexaImage::SetImageFile, 58),
      SLOT(IplexaImage::SetupAnimation, 60),
      SLOT(IplexaImage::PlayAnimation, 63),
      SLOT(IplexaImage::SetImage, 66),
      SLOT(IplexaEdit::SetText, 71),
      SLOT(IplexaEdit::SetMaxLength, 97),
      SLOT(IplexaProgress::SetPosition, 75),
      SLOT(IplexaSplitter::ResetColumns, 71),
      SLOT(IplexaSplitter::SetColumnCell, 74),
      SLOT(IplexaSplitter::SetDefaultColumnWidth, 77),
      SLOT(IplexaSplitter::SetLineMetrics, 79),
      SLOT(IplexaSplitter::SetLineWidth, 87),
      SLOT(IplexaSplitter::SetBackgroundImage, 92),
      SLOT(IplexaList::ClearSelection, 74),
      SLOT(IplexaList::SetSortCallback, 76),
      SLOT(IplexaList::UpdateView, 80),
      SLOT(IplexaCombo::SetText, 71),
      SLOT(IplexaCombo::ShowDropDown, 73),
      SLOT(IplexaWindow::GetRootElement, 10),
      SLOT(IplexaWindow::GetWindow, 14),
      SLOT(IplexaWindow::Update, 25),
      SLOT(IplexaWindow::Show, 26),
      SLOT(IplexaAnimation::GetProperty, 3),
      SLOT(IplexaAnimation::SetPropertyEx, 6),
      SLOT(Iplexa_outer::OnPaint, 5),
      SLOT(Iplexa_outer::OnStateChanged, 8),
      SLOT(Iplexa_outer::Method12, 12),
  });
}

// The order of the rows does not matter, as each is compared by itself; those of IPlexaUIProxy
// stand in two places. A new row needs only the operation and its position, counted from 0.
TEST(Slots, Engine) {
  ExpectSlots({
      SLOT(IplexaTheme::SetFont, 9),
      SLOT(IplexaTheme::SetBackground, 16),
      SLOT(IplexaTheme::SetTextColor, 20),
      SLOT(IplexaTheme::SetStateColors, 22),
      SLOT(IplexaResource::GetString, 7),
      SLOT(IplexaResource::GetText, 9),
      SLOT(IplexaResource::Load, 12),
      SLOT(IplexaResource::GetImage, 18),
      SLOT(IplexaLayout::LoadWindowFromXml, 7),
      SLOT(IplexaLayout::LoadElementFromXml, 11),
      SLOT(IplexaEngine::FindObject, 3),
      SLOT(IplexaEngine::CreateTheme, 7),
      SLOT(IplexaSkin::LoadTheme, 3),
      SLOT(IplexaSkin::AttachResource, 13),
      SLOT(IplexaRoot::CreatePlexaElement, 3),
      SLOT(IplexaRoot::GetSkin, 5),
      SLOT(IplexaRoot::GetEngine, 6),
      SLOT(IMainThreadClub::GetMainThreadId, 4),
      SLOT(IMainThreadClub::PostTask, 8),
      SLOT(IPlexaMessageBox::Show, 2),
      SLOT(IPlexaUIProxy::Init, 4),
      SLOT(IPlexaUIProxy::GetUiRoot, 8),
      SLOT(IPlexaSkinTarget::ChangeSkin, 4),
      SLOT(IPlexaImageObject::LoadMemory, 4),
      SLOT(IPerformanceEvaluation::GetLevel, 1),
      SLOT(IPlexaUIProxy::GetMessageBox, 9),
      SLOT(IOrvCustomizeItem::GetText, 5),
      SLOT(IOrvCustomizine::Load, 3),
      SLOT(IOrvCustomizine::GetFilePath, 7),
      SLOT(IOrvCustomizine::FindItem, 8),
      SLOT(IPlexaSmartInitializer::GetEngineModule, 3),
      SLOT(IPlexaSmartInitializer::GetUIProxy, 10),
      SLOT(IPlexaSmartInitializer::GetCustomization, 16),
  });
}

// The record must begin at byte 180 of the block, so the members before it, with their padding,
// may change only if they still fill exactly that much.
static_assert(offsetof(TARN::RowBlock, record) == 180);
// A size reveals an added member or a different packing, but not two members of equal size that
// changed places.
static_assert(sizeof(DeviceInfo) == 788);
static_assert(sizeof(IpcReply) == 4084);
