#include <dlfcn.h>
#include <gtest/gtest.h>

#include "FakeHost.h"
#include "updater/GenericIteratorImpl.h"
#include "updater/NimbrelSystemImpl.h"

using namespace Nimbrel;

TEST(ObjectModel, QueryInterfaceAndReferenceCounts)
{
    auto* system = new NimbrelSystemImpl();
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(system->QueryInterface(IID_INimbrelSystem, &out), E_UNEXPECTED); // count 0
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(system->AddRef(), 1u);
    struct Case
    {
        const GUID* iid;
        HRESULT result;
    } cases[] = {{&IID_IUnknown, S_OK},
                 {&IID_INimbrelSystem, S_OK},
                 {&IID_IContentUpdateManager, E_NOINTERFACE},
                 {&IID_IContentUpdateInformation, E_NOINTERFACE}};
    for (const Case& c : cases)
    {
        out = reinterpret_cast<void*>(1);
        EXPECT_EQ(system->QueryInterface(*c.iid, &out), c.result);
        if (c.result == S_OK)
        {
            EXPECT_EQ(out, static_cast<INimbrelSystem*>(system));
            EXPECT_EQ(system->Release(), 1u); // the reference QueryInterface added
        }
        else
        {
            EXPECT_EQ(out, nullptr);
        }
    }
    EXPECT_EQ(system->Release(), 0u);
}

TEST(ObjectModel, HostAndManagers)
{
    FakeHost::Server server;
    auto* host = new FakeHost::Host(server);
    host->AddRef();
    auto* system = new NimbrelSystemImpl();
    system->AddRef();
    IContentUpdateManager* manager = nullptr;
    EXPECT_FALSE(system->CreateContentUpdateManager(&manager)); // no host yet
    EXPECT_EQ(manager, nullptr);
    system->SetHost(host);
    EXPECT_EQ(host->mRefs, 2);
    EXPECT_EQ(system->GetHost(), host);
    EXPECT_FALSE(system->CreateContentUpdateManager(nullptr));
    ASSERT_TRUE(system->CreateContentUpdateManager(&manager));
    EXPECT_EQ(manager->GetSystem(), system);
    void* asManager = nullptr;
    EXPECT_EQ(manager->QueryInterface(IID_IContentUpdateManager, &asManager), S_OK);
    EXPECT_EQ(manager->Release(), 1u);
    EXPECT_EQ(system->Release(), 1u); // the manager keeps the system alive
    EXPECT_EQ(system->GetHost(), host);
    EXPECT_EQ(manager->Release(), 0u); // and releases it, which releases the host
    EXPECT_EQ(host->mRefs, 1);
    host->Release();
}

TEST(ObjectModel, IteratorsWalkBothWays)
{
    auto* ids = new UpdateIDIterator({4, 9});
    ids->AddRef();
    EXPECT_FALSE(ids->MovePrevious());
    EXPECT_EQ(ids->Current(), 4u);
    EXPECT_TRUE(ids->MoveNext());
    EXPECT_EQ(ids->Current(), 9u);
    EXPECT_FALSE(ids->MoveNext()); // now at the end position
    EXPECT_EQ(ids->Current(), 0u);
    EXPECT_FALSE(ids->MoveNext());
    EXPECT_TRUE(ids->MovePrevious());
    EXPECT_EQ(ids->Current(), 9u);
    void* out = nullptr;
    EXPECT_EQ(ids->QueryInterface(IID_IContentUpdateIDIterator, &out), S_OK);
    EXPECT_EQ(ids->QueryInterface(IID_IContentUpdateProductIterator, &out), E_NOINTERFACE);
    ids->Release();
    EXPECT_EQ(ids->Release(), 0u);

    auto* products = new ProductIterator({VeskCommon::temp_BSTR(u"Alpha"), VeskCommon::temp_BSTR(u"Beta")});
    products->AddRef();
    EXPECT_EQ(std::u16string(products->Current()), u"Alpha");
    EXPECT_TRUE(products->MoveNext());
    EXPECT_EQ(std::u16string(products->Current()), u"Beta");
    EXPECT_FALSE(products->MoveNext());
    EXPECT_EQ(products->Current(), nullptr);
    products->Release();
}

TEST(ObjectModel, LauncherLoadsTheSharedLibrary)
{
    void* library = dlopen(NIMBREL_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    // The export is the only symbol: nothing of the library's insides shows.
    EXPECT_EQ(dlsym(library, "_ZN7Nimbrel17NimbrelSystemImplC1Ev"), nullptr);
    EXPECT_EQ(dlsym(library, "SysAllocString"), nullptr);
    auto create = reinterpret_cast<bool (*)(INimbrelSystem**)>(dlsym(library, "CreateNimbrelSystem"));
    ASSERT_NE(create, nullptr);
    EXPECT_FALSE(create(nullptr));
    INimbrelSystem* system = nullptr;
    ASSERT_TRUE(create(&system));
    FakeHost::Server server;
    auto* host = new FakeHost::Host(server);
    host->AddRef();
    system->SetHost(host);
    IContentUpdateManager* manager = nullptr;
    ASSERT_TRUE(system->CreateContentUpdateManager(&manager));
    manager->SetIntervals(600, 3600);
    EXPECT_FALSE(manager->IsChecking());
    EXPECT_EQ(manager->GetProducts(), nullptr);
    manager->Release();
    EXPECT_EQ(system->Release(), 0u);
    EXPECT_EQ(host->mRefs, 1);
    host->Release();
    dlclose(library);
}
