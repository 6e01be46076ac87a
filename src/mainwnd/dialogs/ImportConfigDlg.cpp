/*
 * Lets the user choose a configuration file and import it. OnBeforeBuild fetches the importer and
 * the code verifier from the host settings, and BindElements lays the system controls over places
 * in the drawn layout. OnImport passes the path and both interfaces to ImportConfigFile, and
 * ReportOutcome turns the result into a message box. OnDestroyed gives the interfaces back.
 */
#include "mainwnd/dialogs/ImportConfigDlg.h"

#include <ctime>

#include "host/log/MyLog.h"
#include "host/system/Shell.h"
#include "mainwnd/dialogs/ConfigImport.h"
#include "mainwnd/dialogs/OtpDlg.h"

namespace {

constexpr int kTitleId = 2055;
// The three place ids mark empty spots in the layout; the controls put there have their own IDC_
// ids from the template.
constexpr int kPathPlaceId = 2056;
constexpr int kBrowsePlaceId = 2057;
constexpr int kImportPlaceId = 2058;
constexpr int kContainerId = 10052;

void ReportOutcome(ImportOutcome outcome) {
  const auto refuse = [](const wchar_t* text) {
    ShowUiMessageBox(nullptr, text, kCaptionError, MB_ICONEXCLAMATION);
  };
  switch (outcome) {
    case ImportOutcome::kBadFormat:
      return refuse(L"配置文件格式不正确！无法导入！");
    case ImportOutcome::kNotDecoded:
      return refuse(L"加载配置文件错误！");
    case ImportOutcome::kNoCode:
      return refuse(L"配置文件无效，无法导入！");
    case ImportOutcome::kWrongCode:
      return refuse(L"配置文件对应随机码不正确，请导入正确的配置文件！");
    case ImportOutcome::kExpired:
      return refuse(L"配置文件有效期过期，无法导入！");
    // Unlike the refusals above, this comes after an attempt to apply, so the one-time code is
    // used up, just as after a success.
    case ImportOutcome::kNotApplied:
      ShowUiMessageBox(nullptr, L"导入失败！", kCaptionTip, MB_ICONEXCLAMATION);
      return;
    case ImportOutcome::kApplied:
      ShowUiMessageBox(nullptr, L"导入成功！", kCaptionTip, MB_ICONINFORMATION);
      return;
  }
}

}  // namespace

CImportConfigDlg& CImportConfigDlg::GetInstance() {
  static CImportConfigDlg instance;
  return instance;
}

CImportConfigDlg::CImportConfigDlg()
    : CPlexaDialog({.templateId = IDD_IMPORT_CONFIG,
                    .layout = L"ImportConfigDlg.xml",
                    .kind = DialogFrame::kTopLevel,
                    .layoutResources = false}) {}

// False when the settings do not load, lack IHostSetting3 or offer no importer or verifier. The
// cast also fails on a null setting.
bool CImportConfigDlg::OnBeforeBuild() {
  if (!LoadHostSetting(&HostSettingHolder::Instance()) ||
      !dynamic_cast<IHostSetting3*>(GetHostSetting()))
    return false;

  m_pImporter = GetSubInterface<IConfigImport>(GetHostSetting());
  if (!m_pImporter) {
    LogTrace(L"获取配置导入接口失败！");
    return false;
  }
  m_pVerifier = GetOtpVerifier(GetHostSetting());
  return m_pVerifier != nullptr;
}

bool CImportConfigDlg::BindElements() {
  if (!HasElements({kContainerId, kTitleId})) return false;

  PlaceControl(IDC_IMPORT_PATH, kPathPlaceId);
  PlaceControl(IDC_IMPORT_BROWSE, kBrowsePlaceId);
  PlaceControl(IDC_IMPORT_START, kImportPlaceId);
  // The edit must be subclassed before it is given its prompt.
  m_pathEdit.SubclassWindow(GetDlgItem(m_hWnd, IDC_IMPORT_PATH));
  m_pathEdit.SetPrompt(L"请导入管理员发送的配置文件", CPromptEdit::kGreyColor);
  SetProductTitle(kTitleId, LoadText(IDS_IMPORT_CONFIG));
  return true;
}

// The template measures in the system's font and the layout in pixels, which a small screen
// scales; only the layout knows where there is room.
void CImportConfigDlg::PlaceControl(int controlId, int placeId) {
  const auto place = Find(placeId);
  RECT client{};
  // Without its place in the layout the control stays where the template put it.
  if (!place || !GetClientRect(m_hWnd, &client)) return;

  const LONG layoutWidth = GetElementRect(m_content.root).right;
  // One factor, taken from the widths, serves both directions. With a layout 600 wide and a client
  // area of 480, a left edge of 100 becomes 80.
  const auto scale = [&](LONG value) { return MulDiv(value, client.right, layoutWidth); };
  const auto [left, top, right, bottom] = GetElementRect(place);
  MoveWindow(GetDlgItem(m_hWnd, controlId), scale(left), scale(top), scale(right - left),
             scale(bottom - top), FALSE);
}

// The dialog object is static and outlives its window, so the interfaces are released here and not
// at process exit. OnImport does nothing once they are gone.
void CImportConfigDlg::OnDestroyed() {
  m_pImporter.reset();
  m_pVerifier.reset();
}

LRESULT CImportConfigDlg::OnShowRequest(UINT, WPARAM, LPARAM, BOOL&) {
  ShowWindow(m_hWnd, SW_SHOW);
  return 0;
}

LRESULT CImportConfigDlg::OnBrowse(WORD code, WORD, HWND, BOOL&) {
  // The handler gets every notification with this id, not just clicks.
  if (code != BN_CLICKED) return 0;

  // Label and pattern alternate, each ended by a null. The literal's own terminator supplies the
  // second null that closes the list.
  constexpr FilePicker kConfigFiles = {.filter = L"Data Files(*.dat)\0*.dat\0All Files(*.*)\0*.*\0",
                                       .defaultExtension = L"dat"};
  const CString path = BrowseForFile(kConfigFiles, m_hWnd);
  // An empty result keeps the path already in the edit.
  if (!path.IsEmpty()) SetDlgItemTextW(m_hWnd, IDC_IMPORT_PATH, path);
  return 0;
}

LRESULT CImportConfigDlg::OnImport(WORD code, WORD, HWND, BOOL&) {
  if (code != BN_CLICKED || !m_pImporter || !m_pVerifier) return 0;

  // The edit is read at the click, so a typed path counts as much as a browsed one.
  // ImportConfigFile judges its length and format.
  const CString path = CWindow(GetDlgItem(m_hWnd, IDC_IMPORT_PATH)).GetText();
  ReportOutcome(ImportConfigFile(*m_pImporter, *m_pVerifier, path, _time64(nullptr)));
  return 0;
}
