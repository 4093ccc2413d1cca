// The system object CreateNimbrelSystem hands out: it holds the launcher's
// host and makes update managers.
#pragma once

#include "updater/ComObject.h"

namespace Nimbrel
{
class NimbrelSystemImpl : public ComObject<INimbrelSystem, &IID_INimbrelSystem>
{
public:
    NimbrelSystemImpl();
    ~NimbrelSystemImpl() override;

    bool CreateContentUpdateManager(IContentUpdateManager** out) override;
    void SetHost(IContentUpdateHost* host) override;
    IContentUpdateHost* GetHost() override { return mHost; }

private:
    IContentUpdateHost* mHost;
};
} // namespace Nimbrel
