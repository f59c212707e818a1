/*
 * Asks the Java activity for the identifier on every call and caches nothing.
 */
#include "services/DeviceHelper.h"

#include "services/BridgeCall.h"

std::string DeviceHelper::getDeviceId()
{
    return BridgeCall::callString("com/games/activities/GameActivity", "getDeviceId", "()Ljava/lang/String;",
                                  "getDeviceId");
}
