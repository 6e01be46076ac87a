#pragma once

#include <memory>

#include "ui/controls/Ctrl.h"
#include "ui/controls/ProgressControl.h"
#include "ui/list/CommonList.h"

// The library manager's list and progress bar. The view builds them; the manager drives them.
class CWhiteListManageCtrl final : public ICtrl {
 public:
  void Create(CComPtr<plexasUI::IplexaContainer> element) override;

  std::shared_ptr<CCommonList> GetList() const { return m_pList; }
  // Null when the layout has no place for it.
  CProgressControl* GetProgress() const { return m_pProgress; }

 private:
  CProgressControl* m_pProgress = nullptr;  // Owned by the element that the view was built in.
  std::shared_ptr<CCommonList> m_pList;
};
