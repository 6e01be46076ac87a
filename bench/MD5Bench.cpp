/*
 * Times two MD5 implementations on the same 32 MB string and checks that their hex digests agree,
 * whatever the case of the letters.
 */
#include "bench/Bench.h"
#include "host/text/MD5.h"
#include "standins/common/Crypto.h"

TEST(MD5Bench, AgainstTheSystem) {
  const std::string bytes(32 << 20, 'x');
  std::string ours;
  std::string systems;
  const double measured = MeasureMs(5, [&] { ours = MD5(bytes).ToHexString(); });
  const double reference = MeasureMs(5, [&] { systems = ToHex(Md5(bytes)); });
  EXPECT_STRCASEEQ(ours.c_str(), systems.c_str());
  ReportRatio("MD5 of 32 MB / the system's", measured, reference, 1.5);
}
