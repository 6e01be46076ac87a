#include "ui/LiveRequests.h"

#include "platform/window/String.h"
#include "tests/support/Test.h"

namespace {

using Texts = LiveRequests<CString>;

TEST(LiveRequests, FindOnlyWhatThisProcessHandedOutAndHasNotTakenBack) {
  const LPARAM id = Texts::Add(L"C:\\a.exe");
  EXPECT_NE(id, Texts::kNone);
  EXPECT_EQ(Texts::Find(id), CString(L"C:\\a.exe"));
  EXPECT_EQ(Texts::Take(id), CString(L"C:\\a.exe"));
  EXPECT_EQ(Texts::Find(id), std::nullopt);
  EXPECT_EQ(Texts::Take(id), std::nullopt);

  // What another program would put there: an address, the next number, anything.
  for (const LPARAM guess : {Texts::kNone, id + 1, LPARAM{-1}, LPARAM{0x41414141},
                             reinterpret_cast<LPARAM>(L"C:\\a.exe")}) {
    EXPECT_EQ(Texts::Find(guess), std::nullopt) << guess;
    EXPECT_EQ(Texts::Take(guess), std::nullopt) << guess;
  }
  // The tables of two types do not share their objects.
  const LiveRequests<int>::Lent number(7);
  EXPECT_EQ(Texts::Find(number.GetId()), std::nullopt);
}

TEST(LiveRequests, ALentObjectIsLiveForTheLifeOfItsLenderAndAFoundOneOutlivesIt) {
  std::optional<CString> found;
  LPARAM id = Texts::kNone;
  {
    const Texts::Lent lent(L"USB\\1");
    id = lent.GetId();
    found = Texts::Find(id);
    EXPECT_NE(Texts::Add(L"another"), id);
  }
  EXPECT_EQ(Texts::Find(id), std::nullopt);
  EXPECT_EQ(found, CString(L"USB\\1"));
}

}  // namespace
