#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"

class BulletModel;

/// A list of bullets meant for recycling. Nothing in the game uses it: bullets are cheap to make, and a
/// recycled bullet would need a full reset of its picture, body and flight, which reUse does not do.
/// createBullet therefore always hands out a new bullet. The list retains what it holds, so a listed bullet
/// stays alive after it leaves the scene.
/// Lifetime: the singleton lives until the process ends. Main thread only.
class BulletPool : public engine::Ref {
public:
    static BulletPool* getInstance();
    /// A new bullet made with BulletModel::create and the same arguments, also appended to the list; the
    /// first listed bullet, if any, is taken out first (and handed to reUse, which does nothing).
    BulletModel* createBullet(bool isMain, int type, int level, float degrees);
    /// Appends `bullet` (retained) to the list.
    void noUse(BulletModel* bullet);
    size_t size() const { return list.size(); }

private:
    BulletPool() = default;
    engine::Vector<BulletModel*> list;
};
