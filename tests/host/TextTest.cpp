/*
 * Checks MD5, the URL and RC4 codecs and the command-line parser, largely by running tables of
 * inputs against expected answers. The tests share no state, and the tables for MD5 and the
 * function name build a new object for each try. One test alone touches the disk, to hash a file
 * through a stream.
 */
#include <fstream>

#include "host/text/Codecs.h"
#include "host/text/CommandParser.h"
#include "host/text/MD5.h"
#include "tests/support/Test.h"

TEST(MD5, GivesTheAnswersOfRfc1321HoweverTheMessageIsCut) {
  const std::pair<std::string, const char*> cases[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "D174AB98D277D9F5A5611C2C9F419D9F"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57EDF4A22BE3C955AC49DA2E2107B67A"},
  };
  for (const auto& [message, digest] : cases) {
    for (size_t cut = 0; cut <= message.size(); ++cut) {
      MD5 hash(message.substr(0, cut));
      // Asking for a digest midway must not end the hash: with "abc" cut at 1, "a" is digested,
      // "bc" follows, and the result is still that of "abc".
      hash.Digest();
      hash.Update(message.substr(cut));
      EXPECT_EQ(hash.ToHexString(), digest) << cut;
    }
  }
}

TEST(MD5, AFileIsHashedToItsEndOrToAReadError) {
  const std::string bytes(5000, 'x');
  WriteTestFile(WorkPath(L"hashed"), bytes);
  std::ifstream whole("C:\\work\\hashed", std::ios::binary);
  EXPECT_EQ(MD5(whole).ToHexString(), MD5(bytes).ToHexString());

  struct Failing : std::streambuf {
    int underflow() override { throw std::ios::failure("read error"); }
  } failing;
  std::ifstream broken("C:\\work\\hashed", std::ios::binary);
  // The rdbuf that ifstream declares takes no argument and hides the one that sets a buffer, hence
  // the cast.
  static_cast<std::istream&>(broken).rdbuf(&failing);
  MD5().Update(broken);
  EXPECT_TRUE(broken.bad());
}

TEST(Codecs, UrlDecode) {
  // Escapes are UTF-8 bytes or, after %u, UTF-16 units, so D83D and DE00 join into one character.
  // A plus sign and incomplete escapes stay as they are.
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"%41%42+%e4%B8%AD", L"AB+中"},
      {L"%u4E2D文", L"中文"},
      {L"%uD83D%uDE00!", L"😀!"},
      {L"100%", L"100%"},
      {L"%4", L"%4"},
      {L"%zz%41", L"%zzA"},
      {L"%u4E2", L"%u4E2"},
      {L"%users%41", L"%usersA"},
  };
  for (const auto& [text, decoded] : cases) {
    EXPECT_EQ(UrlDecode(text), decoded);
  }
}

TEST(Codecs, Rc4GivesTheKeystreamOfRfc6229) {
  const unsigned char key[] = {1, 2, 3, 4, 5};
  unsigned char stream[4112] = {};
  size_t length = 0;
  // Encrypting zeros in place leaves the bare keystream, long enough to compare the 16 bytes at
  // offset 4096 too.
  ASSERT_TRUE(RC4Crypt(stream, sizeof stream, key, sizeof key, stream, &length));
  EXPECT_EQ(length, sizeof stream);
  EXPECT_EQ(BytesToHexAlloc(stream, 16), "B2396305F03DC027CCC3524A0A1118A8");
  EXPECT_EQ(BytesToHexAlloc(stream + 4096, 16), "FF25B58995996707E51FBDF08B34D875");
}

TEST(Codecs, Rc4TextsComeBackAndMalformedOnesAreRefused) {
  EXPECT_EQ(RC4DecryptHex(RC4EncryptToHex("口令 1", "key")->c_str(), "key"), "口令 1");
  // In turn: empty, of odd length, in lower case, with a character that is no hex digit, with a
  // line end.
  for (const char* text : {"", "ABC", "ab", "A:", "AB\r\n"}) {
    EXPECT_FALSE(RC4DecryptHex(text, "key")) << text;
  }
  EXPECT_FALSE(RC4DecryptHex("AB", ""));
}

TEST(CommandParser, FindsTheFunctionName) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"a.exe /FUNNAME=About /hide", L"About"},
      {L"a.exe /funname=\"About\"", L"About"},
      {L"a.exe FunName=Foo", L"Foo"},
      {L"/funname=a/b", L"a"},
      {L"a.exe /hide", L""},
  };
  for (const auto& [line, name] : cases) {
    CCommandParser parser;
    parser.SetCommandLine(line);
    parser.ParseFunName();
    EXPECT_EQ(parser.m_strFunName, name) << ToUtf8(line);
  }
}

TEST(CommandParser, SwitchesAreWholeWordsAndNumbersHaveDefaults) {
  CCommandParser parser;
  parser.SetCommandLine(L"/hideall /panel=12 /quit");
  // Each key comes with its length, here 5. /hideall merely begins with /HIDE, so it does not
  // count.
  EXPECT_FALSE(parser.HasSwitch(L"/HIDE", 5));
  EXPECT_TRUE(parser.HasSwitch(L"/QUIT", 5));
  EXPECT_EQ(parser.GetIntValue(L"/PANEL=", 7, 5), 12);
  EXPECT_EQ(parser.GetIntValue(L"/PAGE=", 6, 5), 5);
  EXPECT_EQ(ParseIntAfterKey(L"/TaskId ", L"/TaskId "), 0);
}
