/*
 * Builds the dialog's pages from their XML files and fills them with pictures and progress. The
 * base class's Create loads the layout and resources, then calls each page's InitContent and
 * AdviseEvents and leaves the page hidden until the dialog shows it. What differs between pages,
 * such as the button text and whether an update runs behind them, comes from the Kind given to the
 * constructor.
 */
#include "update/dialog/UpdatePages.h"

#include "ui/engine/Elements.h"
#include "update/UpdateMgr.h"
#include "update/dialog/UpdateDlg.h"

namespace {

enum ElementId {
  kRotatingHost = 1078,
  kPercentText = 1168,
  kResultImage = 1181,
  kCheckingImage = 1184,
  kProgressImage = 1197,
  kProgressBar = 1200,
  kErrorImage = 8055,
  kRetryButton = 8057,
};

constexpr DWORD kKeepBottomRight = kAnchorRight | kAnchorBottom;
constexpr int kRotationFrames = 60;
constexpr int kRotationFrameMs = 25;

const wchar_t* GetErrorImageKey(int code) {
  switch (code) {
    case kUpdateAdminUnreachable:
      return L"IDI_ERROR_ADMIN";
    case kUpdateInternetUnreachable:
      return L"IDI_ERROR_INTERNET";
    case kUpdatePoliciesBusy:
      return L"IDI_ERROR_UPDATING";
    default:
      // Any code without a picture of its own gets the general one.
      return L"IDI_ERROR_TEXT";
  }
}

}  // namespace

// The order matters: InitContent looks up elements in m_pPage and pictures in m_resources, and
// AdviseEvents needs the retry button that InitContent finds. If the resources fail to load,
// neither runs and the element pointers stay null.
BOOL CSimplePlexaUIPage::Create(IplexaContainer* parent) {
  const CString path = GetUpdateLayoutPath(m_kind.file);
  m_pPage = LoadElementFromXml(path, parent);
  if (!m_pPage) return FALSE;
  if (m_kind.flags) m_pPage->SetFlags(m_kind.flags);
  if (FAILED(m_resources.Load(path))) return FALSE;

  InitContent();
  AdviseEvents();
  Show(FALSE);
  return TRUE;
}

void CSimplePlexaUIPage::Show(BOOL show) {
  SetElementVisible(m_pPage, show);
}

// The checking and progress pages hide the host window and return FALSE, so the update goes on.
// The others return TRUE and leave the closing to the caller.
BOOL CSimplePlexaUIPage::OnClose() {
  if (!m_kind.updateRuns) return TRUE;
  ShowWindow(CUpdateDlg::GetInstance()->GetHostHwnd(), SW_HIDE);
  return FALSE;
}

void CSimplePlexaUIPage::SetLocalizedImage(int id, const wchar_t* key) {
  SetElementPictureById(m_pPage, id, m_resources.GetLocalizedImage(key));
}

CCheckUpdatePage::CCheckUpdatePage()
    : CSimplePlexaUIPage({0, L"CheckUpdatePage.xml", L"IDS_UPDATE_BACKGROUND", true}) {}

void CCheckUpdatePage::InitContent() {
  SetLocalizedImage(kCheckingImage, L"IDI_CHECK_GET_VERSION");
  CreateRotatingIcon();
}

void CCheckUpdatePage::CreateRotatingIcon() {
  const auto host = GetElementById<IplexaContainer>(m_pPage, kRotatingHost, false);
  const CString file = m_resources.GetImageFile(L"IDI_CHECKING_ROTATE");
  // The icon is mere decoration: without a host or a picture file the page works without it.
  if (!host || file.IsEmpty()) return;

  const auto icon = CreatePlexaElement<IplexaImage>(CLSID_plexaImage, L"default");
  const auto animation = QueryAs<IplexaAnimation>(icon);
  if (!animation) return;
  host->AppendChild(icon);
  SetElementRect(icon, GetElementRect(host));
  icon->SetId(0);
  animation->SetProperty(kPropertyRotate, TRUE);
  icon->SetImageFile(CComBSTR(file));

  const Unique<SAFEARRAY*, &SafeArrayDestroy> frameTimes(
      SafeArrayCreateVector(VT_UI4, 0, kRotationFrames));
  // The variant only borrows the array, which frameTimes destroys on return, so it must not be
  // cleared as well.
  VARIANT frames{};
  frames.vt = VT_ARRAY | VT_UI4;
  frames.parray = frameTimes.get();
  icon->SetupAnimation(kRotationFrameMs, 0, frames);
  icon->PlayAnimation(TRUE, 0);
}

CUpdateProgressPage::CUpdateProgressPage()
    : CSimplePlexaUIPage({1, L"UpdateProgressPage.xml", L"IDS_CANCEL", true, kKeepBottomRight}) {}

void CUpdateProgressPage::InitContent() {
  m_pProgress = GetElementById<IplexaProgress>(m_pPage, kProgressBar, false);
  // Called before the text element is looked up, so the bar really goes to 0. Later calls raise
  // small values to kFirstUpdatePercent.
  SetPercent(0);
  m_pPercentText = GetElementById(m_pPage, kPercentText, false);
  SetElementText(m_pPercentText, L"0%");
  SetLocalizedImage(kProgressImage, L"IDI_UPDATE_NOW_TIP");
}

void CUpdateProgressPage::SetPercent(int percent) {
  if (!m_pProgress) return;
  if (m_pPercentText) {
    // Raises the bar's position along with the text, so a Reset to 0 shows kFirstUpdatePercent in
    // both.
    percent = std::max(percent, kFirstUpdatePercent);
    SetElementText(m_pPercentText, FormatText(L"%d%%", percent));
  }
  m_pProgress->SetPosition(percent);
  RedrawElement(m_pProgress);
}

CUpdateErrorPage::CUpdateErrorPage()
    : CSimplePlexaUIPage({3, L"UpdateErrorPage.xml", L"IDS_CLOSE", false, kKeepBottomRight}) {}

void CUpdateErrorPage::InitContent() {
  m_pRetry = GetElementById(m_pPage, kRetryButton, false);
  m_pImage = GetElementById(m_pPage, kErrorImage, false);
}

BOOL CUpdateErrorPage::SetError(int code) {
  if (!m_pImage) return FALSE;
  // While policies are busy there is no retry to offer.
  SetElementVisible(m_pRetry, code != kUpdatePoliciesBusy);
  // Without a picture for the code the former one stays, and the result is still TRUE.
  if (const ImageId image = m_resources.GetLocalizedImage(GetErrorImageKey(code))) {
    SetElementImage(m_pImage, image);
    RedrawElement(m_pImage, TRUE);
  }
  return TRUE;
}

UINT CUpdateErrorPage::OnElementClick(int id, IDispatch*) {
  if (id == kRetryButton) CUpdateMgr::GetInstance()->RetryUpdate();
  return 0;
}

// Only the pointer to the key is kept until Create uses it, so it must outlive the page; string
// literals do.
CUpdateResultPage::CUpdateResultPage(int pageId, const wchar_t* imageKey)
    : CSimplePlexaUIPage({pageId, L"UpdateResultPage.xml", L"IDS_UPDATE_RESULT_OK"}),
      m_imageKey(imageKey) {}

void CUpdateResultPage::InitContent() {
  SetLocalizedImage(kResultImage, m_imageKey);
}
