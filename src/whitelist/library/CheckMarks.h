#pragma once

// How the check boxes of a paged list map to the marks that the data manager keeps for its entries.
// Check-all has to reach every page, so it puts all marks back to kDefaultMark and says what that
// mark means from now on; a single check box then stores the mark that has its meaning.
class CheckMarks {
 public:
  static constexpr int kDefaultMark = 1;

  // Goes with a reset of every mark to kDefaultMark.
  void SetAll(bool checked) { m_bInverted = !checked; }

  // Whether the default mark means "not checked".
  bool IsInverted() const { return m_bInverted; }

  bool IsChecked(int mark) const { return (mark != 0) != m_bInverted; }
  int MarkFor(bool checked) const { return checked != m_bInverted; }

 private:
  bool m_bInverted = false;
};
