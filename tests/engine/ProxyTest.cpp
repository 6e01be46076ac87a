#include "sdk/plexa/Proxy.h"

#include "sdk/plexa/Engine.h"
#include "tests/support/Test.h"

TEST(EngineProxy, AnEngineThatWasTamperedWithIsNotLoaded) {
  if (DelegatedToFreshProcess()) return;
  const HMODULE proxy = LoadLibraryW(Installed(L"Utils\\PlexaUIProxy.dll"));
  IPlexaSmartInitializer& initializer =
      *GetExport<GetSmartInitializerFn>(proxy, "GetSmartInitializer")();
  {
    const CString engine = Installed(plexasUI::kEngineModule);
    const ScopedFile tampered(engine, WithChangedByte(engine));
    ASSERT_FALSE(initializer.Initialize());
    EXPECT_FALSE(GetModuleHandleW(plexasUI::kEngineModule));
  }
  EXPECT_TRUE(initializer.Initialize());
}
