/*
 * Keeps made bullets in one list, created on first use; createBullet takes the oldest out before
 * it appends a new one, so its calls alone keep the list at one entry.
 */
#include "gameplay/BulletPool.h"

#include "gameplay/BulletModel.h"

BulletPool* BulletPool::getInstance()
{
    static BulletPool* instance = nullptr;
    if (!instance) {
        instance = new BulletPool();
        instance->list.clear();
    }
    return instance;
}

BulletModel* BulletPool::createBullet(bool isMain, int type, int level, float degrees)
{
    if (!list.empty()) {
        BulletModel* reused = list.front();
        // Erasing drops the list's reference, perhaps the last one; this one keeps the bullet
        // alive through reUse.
        reused->retain();
        list.erase(0);
        reused->reUse(isMain, type, level, degrees);
        reused->release();
    }
    BulletModel* bullet = BulletModel::create(isMain, type, level, degrees);
    if (bullet) list.pushBack(bullet);
    return bullet;
}

void BulletPool::noUse(BulletModel* bullet)
{
    if (bullet) list.pushBack(bullet);
}
