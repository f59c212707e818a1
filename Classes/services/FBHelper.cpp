#include "services/FBHelper.h"

#include "services/BridgeCall.h"

FBHelper* FBHelper::mInstance = nullptr;

FBHelper* FBHelper::getInstance()
{
    if (!mInstance) mInstance = new FBHelper();
    return mInstance;
}

void FBHelper::logEvent(const std::string& name)
{
    BridgeCall::callVoid("com/games/helper/fb/FBHelper", "logEvent", "(Ljava/lang/String;)V", "logEvent", name);
}
