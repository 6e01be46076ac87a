#include "whitelist/library/WhiteListManageCtrl.h"

#include "whitelist/library/LibraryDialog.h"

namespace {

constexpr int kProgressAnchorId = 10061;
constexpr RECT kListRect = {5, 126, 774, 610};

}  // namespace

void CWhiteListManageCtrl::Create(CComPtr<IplexaContainer> element) {
  m_pProgress = CreateProgressAt(element, kProgressAnchorId);

  m_pList = std::make_shared<CCommonList>();
  m_pList->Create(element, &kListRect, kListHeader | kListCheckBoxes);
  // A click on the trust box reaches the list's owner as a message, so it needs no callback.
  m_pList->SetColumns({{L"序号", 70}, {L"文件名", 180}, {L"扩展名", 70}, {L"全路径名", 350}},
                      {ListColumn(kColumnCheckBox, nullptr, {L"进程信任", 70})});
  m_pList->SetMarkRowsByPrefix(1);
}
