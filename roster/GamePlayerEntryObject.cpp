/*
 * Makes a player from its ID: named by it, level by its sign.
 */
#include "roster/GamePlayerEntryObject.h"

GamePlayerEntryObject::GamePlayerEntryObject(int32_t id)
    : ItsID(id), ItsName(std::to_string(id)), ItsLevel(id > 0 ? LevelAbsent : LevelFixed) {}
