// The car builder: which picture each part shows for the car globals, how
// the looks of the map, the workshop and the makeover differ, and dressing a
// built car with a chosen item.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "desktop/Driver.h"
#include "engine/run/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/helpers/Globals.h"
#include "game/scenes/shell/CarBuilder.h"

namespace fs = std::filesystem;
using kit::BuiltCar;
using kit::CarBuilder;
using kit::CarPart;

namespace {

// Checks how the five global car choices become pictures, z orders, positions and opacities. The
// picture test needs no engine, because a name follows from part and item number alone. The others
// run on a headless driver with an empty scene, build a car from one of the looks and read its
// sprites back. The choices are globals that outlive a test, so the fixture zeroes them before the
// driver starts and again after it shuts down; a test sets the ones it wants before build().
void clearCarChoices() {
    for (int* g : {&Car_Color, &Car_Sit, &Car_Glass, &Car_Stiker, &Car_Tyer}) *g = 0;
}

class CarBuilderTest : public testing::Test {
protected:
    void SetUp() override {
        clearCarChoices();
        desk::Driver::Options o;
        o.headless = true;
        const fs::path dir = fs::path(testing::TempDir()) / "car_builder_data";
        // Whatever an earlier run stored is removed, so the driver starts on an empty data
        // directory.
        fs::remove_all(dir);
        fs::create_directories(dir);
        o.dataDir = dir.string();
        driver_ = std::make_unique<desk::Driver>(o);
        ASSERT_TRUE(driver_->start()) << driver_->error();
        scene_ = eng::Scene::create();
        eng::Director::getInstance()->replaceScene(scene_);
        driver_->stepFrames(1);
    }
    void TearDown() override {
        // GoogleTest calls TearDown() even when the ASSERT in SetUp() failed, so a driver that did
        // not start comes through here too.
        if (driver_) driver_->shutdown();
        clearCarChoices();
    }

    std::unique_ptr<desk::Driver> driver_;
    eng::Scene* scene_ = nullptr;
};

TEST(CarPicture, PlainPartsAndChosenItems) {
    struct Case {
        CarPart part;
        int item;
        const char* file;
    };
    // Item 0 is the plain part: number 1 of the series for body, seat, glass and sticker, but a
    // lower-case file of its own for the tyres, and the case counts on a case-sensitive file
    // system. Items 3, 9 and 10 go into the name as they are; 11 and -1 are out of range and fall
    // back to the plain picture.
    const Case cases[] = {
        {CarPart::Body, 0, "CV_UseItem_1_1.png"},       {CarPart::Seat, 0, "CV_UseItem_2_1.png"},
        {CarPart::Glass, 0, "CV_UseItem_3_1.png"},      {CarPart::Sticker, 0, "CV_UseItem_4_1.png"},
        {CarPart::FirstTyre, 0, "cv_useitem_5_0.png"},  {CarPart::SecondTyre, 0, "cv_useitem_5_0.png"},
        {CarPart::Body, 9, "CV_UseItem_1_9.png"},       {CarPart::Sticker, 10, "CV_UseItem_4_10.png"},
        {CarPart::SecondTyre, 3, "CV_UseItem_5_3.png"}, {CarPart::Seat, 11, "CV_UseItem_2_1.png"},
        {CarPart::FirstTyre, -1, "cv_useitem_5_0.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(CarBuilder::picture(c.part, c.item), c.file) << c.file;
}

TEST_F(CarBuilderTest, TheRoadCarWearsTheChosenItemsWithTheSeatBehind) {
    Car_Color = 3;
    Car_Tyer = 6;
    Car_Stiker = 2;
    const BuiltCar car = CarBuilder::build(scene_, kit::cars::roadCar());
    EXPECT_EQ(car.part(CarPart::Body)->getResourceName(), "CV_UseItem_1_3.png");
    EXPECT_EQ(car.part(CarPart::Seat)->getResourceName(), "CV_UseItem_2_1.png");
    EXPECT_EQ(car.part(CarPart::FirstTyre)->getResourceName(), "CV_UseItem_5_6.png");
    EXPECT_EQ(car.part(CarPart::SecondTyre)->getResourceName(), "CV_UseItem_5_6.png");
    EXPECT_EQ(car.part(CarPart::Sticker)->getOpacity(), 255);
    EXPECT_EQ(car.part(CarPart::Seat)->getLocalZOrder(), 0);
    EXPECT_EQ(car.part(CarPart::Body)->getLocalZOrder(), 5);
    EXPECT_EQ(car.part(CarPart::Seat)->getPosition(), eng::Vec2(642.0f, 326.0f));
    // The seat is added first, so it draws behind the body.
    EXPECT_EQ(scene_->getChildren().front(), car.part(CarPart::Seat));
}

TEST_F(CarBuilderTest, TheLooksDifferInSeatPointStickerAndChoices) {
    Car_Color = 4;
    Car_Stiker = 0;
    const BuiltCar workshop = CarBuilder::build(scene_, kit::cars::workshopCar());
    // Both cars are built into the same scene, so their parts are read through the two BuiltCar
    // results. Colour 4 gives the makeover body 1_4, while the workshop keeps 1_1.
    const BuiltCar makeover = CarBuilder::build(scene_, kit::cars::makeoverCar());
    // The workshop repairs the plain car whatever was chosen.
    EXPECT_EQ(workshop.part(CarPart::Body)->getResourceName(), "CV_UseItem_1_1.png");
    EXPECT_EQ(workshop.part(CarPart::Glass)->getLocalZOrder(), 4);
    EXPECT_EQ(workshop.part(CarPart::Seat)->getPosition(), eng::Vec2(638.0f, 326.0f));
    EXPECT_EQ(workshop.part(CarPart::Sticker)->getOpacity(), 255);
    // The makeover shows the sticker only once one is chosen.
    EXPECT_EQ(makeover.part(CarPart::Body)->getResourceName(), "CV_UseItem_1_4.png");
    EXPECT_EQ(makeover.part(CarPart::Sticker)->getOpacity(), 0);
    EXPECT_EQ(makeover.part(CarPart::Seat)->getPosition(), eng::Vec2(638.0f, 326.0f));
}

TEST_F(CarBuilderTest, DressingATyreDressesBothAndShowsTheSticker) {
    const BuiltCar car = CarBuilder::build(scene_, kit::cars::makeoverCar());
    // The item number is the one in the picture name, so 7 gives CV_UseItem_5_7.png, and naming
    // one tyre changes both.
    CarBuilder::dress(car, CarPart::FirstTyre, 7);
    EXPECT_EQ(car.part(CarPart::FirstTyre)->getResourceName(), "CV_UseItem_5_7.png");
    EXPECT_EQ(car.part(CarPart::SecondTyre)->getResourceName(), "CV_UseItem_5_7.png");
    CarBuilder::dress(car, CarPart::Sticker, 5);
    EXPECT_EQ(car.part(CarPart::Sticker)->getResourceName(), "CV_UseItem_4_5.png");
    EXPECT_EQ(car.part(CarPart::Sticker)->getOpacity(), 255);
    // Two dress() calls later the body is still the plain one: dressing leaves other parts alone.
    EXPECT_EQ(car.part(CarPart::Body)->getResourceName(), "CV_UseItem_1_1.png");
}

}  // namespace
