#include "updater/NimbrelSystemImpl.h"

#include <new>

#include "updater/ContentUpdateManager.h"

namespace Nimbrel
{
NimbrelSystemImpl::NimbrelSystemImpl() : mHost(nullptr) {}

NimbrelSystemImpl::~NimbrelSystemImpl()
{
    if (mHost != nullptr)
        mHost->Release();
}

bool NimbrelSystemImpl::CreateContentUpdateManager(IContentUpdateManager** out)
{
    if (out == nullptr || mHost == nullptr)
        return false;
    ContentUpdateManager* manager = new (std::nothrow) ContentUpdateManager(this);
    if (manager == nullptr)
        return false;
    manager->AddRef();
    *out = manager;
    return true;
}

void NimbrelSystemImpl::SetHost(IContentUpdateHost* host)
{
    if (host != nullptr)
        host->AddRef();
    if (mHost != nullptr)
        mHost->Release();
    mHost = host;
}
} // namespace Nimbrel
