#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "persistence/DataManager.h"

namespace wildmend {
namespace {

TEST(DataManager, SharesOneListObjectAndItsRecords) {
    DataManager::Reset();
    auto first = DataManager::LoadAnimals();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->empty());
    EXPECT_EQ(DataManager::LoadAnimals(), first) << "the same list object on every call";

    auto mine = std::make_shared<AnimalList>();
    DataManager::SaveAnimals(mine);
    auto animal = std::make_shared<AnimalData>();
    mine->push_back(animal);
    ASSERT_EQ(DataManager::LoadAnimals()->size(), 1u)
        << "changes through the caller's list are seen without a save";
    EXPECT_EQ(DataManager::LoadAnimals()->front(), animal);

    engine::LogCapture log;
    DataManager::SaveAnimals(nullptr);
    EXPECT_EQ(DataManager::LoadAnimals(), mine);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "null animal list"));

    DataManager::Reset();
    EXPECT_TRUE(DataManager::LoadAnimals()->empty());
    EXPECT_EQ(mine->size(), 1u) << "a reset does not touch lists handed out before";
}

} // namespace
} // namespace wildmend
