#pragma once

#include "platform/window/ComObject.h"
#include "ui/engine/Plexa.h"

// Orders the rows of a list body by the text of one column, code unit by code unit. The item data
// of a row is the address of its ListRow.
class CListSort : public CComObjectRoot, public Iplexa_sort {
 public:
  BEGIN_COM_MAP(CListSort)
    COM_INTERFACE_ENTRY(Iplexa_sort)
  END_COM_MAP()

  // -1 when `a` is to stand before `b`, else 0.
  STDMETHODIMP_(int)
  Compare(UINT_PTR, UINT_PTR, IplexaElement* a, IplexaElement* b) override;

  int SetSort(int column, BOOL ascending);
  void Reset() { SetSort(-1, FALSE); }

 private:
  int m_nColumn = 0;
  BOOL m_bAscending = TRUE;
};
