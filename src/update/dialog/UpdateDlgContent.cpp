// The update dialog's layout, its pages and its lines of text.
#include "ui/engine/Elements.h"
#include "update/UpdateMgr.h"
#include "update/dialog/UpdateDlg.h"
#include "update/version/UpdateVerInfo.h"

namespace {

constexpr int kProgramVersionExtraWidth = 10;

}  // namespace

// Null until BuildUi has stored m_pContent, and for an id that the layout lacks, so a caller that
// needs the element must test the result.
CComPtr<IplexaElement> CUpdateDlg::Find(ElementId id) const {
  return m_pContent ? GetElementById(m_pContent->layout.root, id) : nullptr;
}

// The content is built in a local and handed over only once the layout has loaded. A failed build
// thus leaves m_pContent as it was.
BOOL CUpdateDlg::BuildUi() {
  const CString path = GetUpdateLayoutPath(L"UpdateDlg.xml");
  auto content = std::make_unique<Content>();
  if (!content->layout.Load(path, m_hWnd)) return FALSE;
  content->layout.Show(kShowOnly);
  content->texts.Load(path);
  // This must come before the first Find below, which searches the layout through m_pContent.
  m_pContent = std::move(content);

  const auto programVersion = Find(kProgramVersionLine);
  RECT rect = GetElementRect(programVersion);
  // Only the right edge moves: a line from 20 to 120 becomes one from 20 to 130.
  rect.right += kProgramVersionExtraWidth;
  SetElementVisible(programVersion, FALSE);
  SetElementRect(programVersion, rect);

  InitControls();
  RefreshPolicyText();
  return TRUE;
}

BOOL CUpdateDlg::CreatePages() {
  const auto host = QueryAs<IplexaContainer>(Find(kPageHost));
  // Find gives null without content, so this test also guards the dereference of m_pContent below.
  if (!host) return FALSE;

  Content& content = *m_pContent;
  const std::pair<UpdateState, IRawUpdateBasePage*> pages[] = {
      {UpdateState::kChecking, &content.checking},
      {UpdateState::kProgress, &content.progress},
      {UpdateState::kError, &content.error},
      {UpdateState::kResult, &content.result},
      {UpdateState::kGameMode, &content.gameMode},
      {UpdateState::kNoNewVersion, &content.noNewVersion},
  };
  for (const auto& [state, page] : pages) {
    page->Create(host);
    // The map holds plain pointers to members of the content and owns nothing. A page is entered
    // even if its Create failed.
    content.pages.emplace(state, page);
  }
  return TRUE;
}

// A state without a page changes nothing, and the former page stays.
void CUpdateDlg::ShowPage(UpdateState state) {
  if (!m_pContent || !m_pContent->pages.contains(state)) return;

  for (const auto& [key, page] : m_pContent->pages) {
    // Going back to checking resets all pages for a new run; any other state resets just the page
    // about to show. The error page has no Reset of its own, so what SetError put there beforehand
    // survives.
    if (state == UpdateState::kChecking || key == state) page->Reset();
    page->Show(key == state);
  }
  // Set before InitControls, which takes the bottom button's text from the current page.
  m_pContent->currentPage = m_pContent->pages.at(state);
  InitControls();

  const bool failed = state == UpdateState::kError;
  SetElementImage(Find(kBackground), m_pContent->texts.GetImage(failed ? L"IDI_UPDATE_ERROR_BG"
                                                                       : L"IDI_UPDATE_GREEN_BG"));
  InvalidateRect(m_hWnd, nullptr, TRUE);
}

// Runs for every page, since an update changes the versions.
void CUpdateDlg::InitControls() {
  const CUpdateResMgr& texts = m_pContent->texts;
  // An empty text leaves what the element already shows.
  const auto setUnlessEmpty = [this](ElementId id, const CString& text) {
    if (!text.IsEmpty()) SetElementText(Find(id), text);
  };

  const CString version = CUpdateVerInfo::GetInstance()->GetMainVersionText(FALSE);
  setUnlessEmpty(kProgramVersionLine, texts.FormatString(L"IDS_MAIN_VERSION", version));
  ShowLibraryVersions();
  if (const auto* page = m_pContent->currentPage) {
    setUnlessEmpty(kBottomButton, page->GetButtonText());
  }
  if (const CString title = CUpdateMgr::GetProductTitle(); !title.IsEmpty()) {
    SetElementText(Find(kTitleLine), texts.FormatString(L"IDS_CUSTOMIZE_TITLE", title));
  }
}

void CUpdateDlg::ShowLibraryVersions() {
  const CUpdateResMgr& texts = m_pContent->texts;
  CUpdateVerInfo* versions = CUpdateVerInfo::GetInstance();
  // The element that takes the leak library's text. Without the antivirus it becomes the virus
  // line, whose text and visibility are then overwritten below, while the line it had before is
  // hidden.
  auto leakLine = Find(kLeakLibLine);

  if (const auto virusLine = Find(kVirusLibLine)) {
    const bool antivirus = UiEngineContext::Instance().IsModuleEnabled(L"brov_av");
    SetElementText(virusLine,
                   texts.FormatString(L"IDS_TROJANLIB_VERSION", versions->GetVirusLibDate(TRUE)));
    SetElementVisible(virusLine, antivirus);
    // Without an antivirus the other library moves up into its place.
    if (!antivirus && leakLine) SetElementVisible(std::exchange(leakLine, virusLine), FALSE);
  }

  // Read anew each time, since the getter does not fill an empty value by itself. An empty version
  // hides the line.
  const CString leakVersion = versions->GetLeakLibVersion(TRUE);
  SetElementVisible(leakLine, !leakVersion.IsEmpty());
  SetElementText(leakLine, texts.FormatString(L"IDS_LEAKLIB_VER", leakVersion));
}

// Call this after ShowPage, which puts the page's own button text back.
void CUpdateDlg::SetButtonText(const wchar_t* key) {
  if (m_pContent) SetElementText(Find(kBottomButton), m_pContent->texts.GetString(key));
}

void CUpdateDlg::SetPercent(int percent) {
  if (m_pContent) m_pContent->progress.SetPercent(percent);
}

void CUpdateDlg::SetError(int code) {
  if (m_pContent) m_pContent->error.SetError(code);
}
