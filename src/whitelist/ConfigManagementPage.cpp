#include "whitelist/ConfigManagementPage.h"

#include <algorithm>

#include "host/FamilyPrograms.h"
#include "host/system/OSVersionCheck.h"
#include "host/system/Process.h"
#include "ui/controls/PageXmlRegistry.h"
#include "ui/engine/Elements.h"

namespace {

constexpr int kFirstTileId = 10005;
constexpr int kLibraryTileId = kCommandOpenWhiteListManager;
constexpr int kUsbTileId = 10025;

// What the peripherals' tile opens instead while the family's self-protection covers this process.
constexpr int kProtectedUsbPanel = 22101;

struct Tile {
  int id;
  int panel;
  const wchar_t* module = nullptr;  // The tile is shown only where this one is.
  bool isOffered = true;

  bool IsVisible() const { return isOffered && (!module || IsModuleVisible(module)); }
};

// In the order in which they fill the grid.
constexpr Tile kTiles[] = {
    {kFirstTileId, kGeneralSettingsPanel},
    {kLibraryTileId, 0},
    {.id = 10026, .panel = 22002, .isOffered = false},
    {10111, 22201},
    {kUsbTileId, 22111, L"vorsk_usb_base"},
    {10027, 22301, L"collector_explorer_op"},
    {10028, 22401, L"network_audit"},
    {10029, 22601, L"security_reinforcement"},
};

RECT GetTilePlace(RECT first, int index) {
  constexpr int kColumns = 3;
  constexpr SIZE kGap = {20, 15};
  OffsetRect(&first, (first.right - first.left + kGap.cx) * (index % kColumns),
             (first.bottom - first.top + kGap.cy) * (index / kColumns));
  return first;
}

bool IsOwnProcessProtected() {
  const DWORD pid = GetCurrentProcessId();
  DWORD state = 0;
  return IsProcessProtect(&pid, &state) != 0;
}

}  // namespace

CConfigManagementPage::CConfigManagementPage(IMainWindow& mainWindow, IplexaContainer* host,
                                             ILocalDataMgr* dataMgr)
    : m_mainWindow(mainWindow),
      m_pDataMgr(dataMgr),
      m_pRoot(LoadElementFromXml(PageXmlRegistry::Instance()->configPageXml, host)) {
  if (dataMgr) m_manager.emplace(mainWindow, *dataMgr);
  for (const Tile& tile : kTiles) {
    m_tiles[tile.id] = GetElementById(m_pRoot, tile.id);
    m_adviser.Advise(m_tiles[tile.id], this);
  }
  m_firstPlace = GetElementRect(m_tiles[kFirstTileId]);
}

void CConfigManagementPage::Show(BOOL show) {
  if (show) LayoutTiles();
  SetElementVisible(m_pRoot, show);
}

void CConfigManagementPage::ApplyUserRights() {
  if (m_manager) m_manager->ApplyUserRights();
}

// Modules come and go, so this is done at every showing. A layout without the first tile or the
// peripherals' is not made for the grid, and is left as it is.
void CConfigManagementPage::LayoutTiles() {
  if (!m_tiles[kUsbTileId] || IsRectEmpty(&m_firstPlace)) return;

  int placed = 0;
  for (const Tile& tile : kTiles) {
    IplexaElement* element = m_tiles[tile.id];
    const bool visible = element && tile.IsVisible();
    SetElementVisible(element, visible);
    if (visible) SetElementRect(element, GetTilePlace(m_firstPlace, placed++));
  }
}

int CConfigManagementPage::OnCommand(int commandId) {
  if (commandId == kCommandOpenWhiteListManager) OpenWhiteListManager();
  return 1;
}

// The settings program is as much ours as this window, and is closed by the lock too.
UINT CConfigManagementPage::OnElementClick(int id, IDispatch*) {
  if (!MayAct(m_mainWindow, Right::kSignedIn)) return 0;
  const auto tile = std::ranges::find(kTiles, id, &Tile::id);
  if (id == kLibraryTileId) {
    OpenWhiteListManager();
  } else if (tile != std::end(kTiles)) {
    OpenSettingPanel(id == kUsbTileId && IsOwnProcessProtected() ? kProtectedUsbPanel
                                                                 : tile->panel);
  }
  return 0;
}

void CConfigManagementPage::OpenWhiteListManager() {
  if (!m_manager || !MayAct(m_mainWindow, Right::kSignedIn)) return;

  const DWORD state = m_pDataMgr->GetTaskState();
  if (state != kTaskIdle && state != (kTaskVirusScan | kTaskWhiteListScan)) {
    ShowUiMessageBox(nullptr, L"磁盘扫描过程中不能操作白名单，请等待！", kCaptionTip,
                     MB_ICONEXCLAMATION);
  } else if (!m_mainWindow.WarnIfServerScanning()) {
    m_manager->Open();
  }
}
