// A list body and its header. The body owns the places of its rows, and of their cells too when
// it has a header.
#pragma once

#include "standins/engine/plexas/elements/ElementImpl.h"

namespace plexa {

class Header : public ContainerImpl<IplexaSplitter> {
 public:
  Header() { traits.clipsChildren = true; }

  // The columns are the children, so there is nothing to prepare for one.
  STDMETHODIMP ResetColumns() override { return S_OK; }
  STDMETHODIMP BeginColumn() override { return S_OK; }
  STDMETHODIMP LayoutColumns() override;
  STDMETHODIMP SetColumnCell(int row, int column, IplexaElement* cell) override;
  STDMETHODIMP SetDefaultColumnWidth(int width) override { return Give(&m_defaultWidth, width); }
  STDMETHODIMP SetLineMetrics(int length, int top) override;
  STDMETHODIMP SetLineWidth(int width) override { return Give(&m_line.cx, width); }
  STDMETHODIMP SetLineImage(ImageId image) override { return Give(&m_lineImage, image); }
  STDMETHODIMP SetBackgroundImage(ImageId image) override { return Give(&m_background, image); }

 private:
  void Paint(Canvas& canvas) override;

  int m_defaultWidth = 0;
  SIZE m_line{};
  int m_lineTop = 0;
  ImageId m_lineImage = 0;
  ImageId m_background = 0;
};

class List : public ContainerImpl<IplexaList> {
 public:
  List() { traits.clipsChildren = true; }

  STDMETHODIMP ClearSelection() override;
  STDMETHODIMP Sort(UINT_PTR first, UINT_PTR second) override;
  STDMETHODIMP SetSortCallback(Iplexa_sort* callback) override { return Give(&m_sort, callback); }
  STDMETHODIMP SetHeader(IplexaSplitter* header) override;
  STDMETHODIMP UpdateView() override { return Relayout(); }

  // For choosing by keyboard, as a drop-down does.
  Element* Selection() const;
  void Select(Element* row);
  void MoveSelection(int step);

  void ScrollIntoView(const Element& element);
  bool OnWheel(int delta) override;
  void Arrange() override;

 private:
  void Paint(Canvas& canvas) override;
  void PaintChildren(Canvas& canvas) override;
  bool HasRows() const override { return true; }
  void OnChildrenChanged() override;
  void OnResized(const RECT&) override { OnChildrenChanged(); }
  Element* HitTest(POINT point) override;
  bool TakesPointer() const override { return true; }
  bool TakesFocus() const override { return ScrollRange() > 0; }
  void OnPress(POINT point) override;
  void OnDrag(POINT point) override;
  void OnClick() override {}
  bool OnKey(UINT key) override;

  RECT Viewport() const;
  void ArrangeRow(Element& row, LONG top);
  LONG ScrollRange() const { return std::max(m_contentHeight - Height(Viewport()), 0L); }
  void ScrollTo(LONG offset);
  // Empty when all rows fit.
  RECT Track() const;
  RECT Thumb() const;

  CComPtr<Header> m_header;
  Iplexa_sort* m_sort = nullptr;
  ElementPtr m_selection;
  bool m_arranged = false;
  LONG m_contentHeight = 0;
  LONG m_offset = 0;
  std::optional<LONG> m_grip;  // Where the thumb is held, from its top.
};

}  // namespace plexa
