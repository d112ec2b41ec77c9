// The point set's planes: plane lists per field type, plane extraction, grid steps, the plane
// combo after loading and the script-window report.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "viewer/FeldorVars.h"
#include "viewer/FieldChecks.h"
#include "viewer/SkalarFeld2.h"
#include "ViewerFixture.h"

using namespace FeldorU;

namespace {

DoubleArray Arr(std::initializer_list<double> v) { return DoubleArray(v); }

void AddPoint(double x, double y, double z, double e) { AppendFieldPoint(x, y, z, e, e / 2, e / 3, e / 4); }

}  // namespace

TEST(FieldPlanesTest, PlaneListsPerFieldType) {
    struct Case {
        DoubleArray heights;
        int kind;
        DoubleArray expected;
    } cases[] = {
        {Arr({2.0, 2.0, 102.0, 7.0, 202.0}), 1, Arr({2.0, 7.0})},
        {Arr({2.0, 2.0, 102.0, 7.0, 202.0}), 2, Arr({2.0})},
        {Arr({2.0, 2.0, 102.0, 7.0, 202.0}), 3, Arr({2.0})},
        {Arr({60.0, 60.1, -49.0, -49.1}), 1, Arr({-49.0, 60.0})},
        {Arr({80.0, 160.0, 160.1, 79.9}), 2, Arr({-20.0, 60.0})},
        {Arr({180.0, 260.0, 260.5}), 3, Arr({-20.0, 60.0})},
        {Arr({5.0, 1.0, 5.0, 300.0}), 0, Arr({1.0, 5.0, 300.0})},
        {Arr({}), 1, Arr({})},
    };
    for (const Case& c : cases) {
        DoubleArray heights = c.heights;
        const DoubleArray before = heights;
        EXPECT_EQ(FieldPlanes(heights, c.kind), c.expected) << "kind " << c.kind;
        EXPECT_EQ(heights, before) << "the heights are not touched";
    }
}

TEST(SkalarFeld2Test, GridStepsAndNearestSample) {
    TSkalarFeld2 p;
    for (double x : {10.0, -5.0, 0.0, 5.0, -10.0}) p.Add(x, 1.0, x);
    EXPECT_DOUBLE_EQ(p.getSteps(1), 5.0);
    EXPECT_THROW(p.getSteps(2), rtl::ERangeError);  // one distinct y only

    TSkalarFeld2 q;
    for (double x : {0.5, 0.0, 0.25}) q.Add(x, x, 1);
    EXPECT_DOUBLE_EQ(q.getSteps(1), 0.2);  // 0.25 rounded to one decimal, ties to even

    TSkalarFeld2 fine;
    fine.Add(0.0, 0, 1);
    fine.Add(0.04, 0, 1);
    EXPECT_THROW(fine.getSteps(1), rtl::Exception);  // a step of 0 would divide by zero later

    EXPECT_EQ(p.NearestSample(4.0, 1.0), 3);
    EXPECT_EQ(p.NearestSample(-100, 0), 4);
    EXPECT_DOUBLE_EQ(p.Value(3), 5.0);
    EXPECT_THROW(p.Value(5), rtl::ERangeError);
    EXPECT_EQ(p.Add(1, 1, 1), 5);
    p.Clear();
    EXPECT_EQ(p.Count(), 0);
}

class PlanesWindowTest : public ViewerFixture {};

// A plane holds the points of its own stored height: heights 0,1 m away belong to their own
// planes; a height within the tolerance (a height that reached the set through a sum) is the
// same height.
TEST_F(PlanesWindowTest, LoadPlaneTakesThePointsOfItsOwnHeight) {
    StartUp();
    AddPoint(0, 0, 1.9, 1);
    AddPoint(1, 0, 2.0, 2);
    AddPoint(2, 0, 2.1, 3);
    AddPoint(3, 0, 2.2, 4);
    AddPoint(4, 0, 102.0, 5);
    AddPoint(5, 0, 2.0 + 1e-13, 6);
    AddPoint(6, 0, 1.995, 7);
    AddPoint(7, 0, 2.0105, 8);
    AddPoint(8, 0, 1.9895, 9);
    auto plane = form->LoadPlane(2.0, 1);
    ASSERT_EQ(plane->Count(), 3);
    EXPECT_DOUBLE_EQ(plane->x[0], 1);
    EXPECT_DOUBLE_EQ(plane->Value(0), 1.0);  // the x component
    EXPECT_DOUBLE_EQ(plane->Value(1), 3.0);
    EXPECT_DOUBLE_EQ(plane->Value(2), 3.5);
    EXPECT_DOUBLE_EQ(PlaneHeight, 2.0);
    EXPECT_EQ(form->LoadPlane(2.1, 0)->Count(), 1);
    EXPECT_EQ(form->LoadPlane(100 + 2.0, 0)->Count(), 1);
    EXPECT_EQ(form->LoadPlane(2.0, 4)->Count(), 0);  // no such component
    EXPECT_EQ(form->LoadPlane(50.0, 0)->Count(), 0);
}

TEST_F(PlanesWindowTest, LoadPlaneTracesOnlyInDebugMode) {
    StartUp();
    AddPoint(0, 0, 2.0, 1);
    DebugMode = false;
    form->LoadPlane(2.0, 0);
    EXPECT_EQ(FormProgInfo->MeInfo->Lines()->Count(), 0);
    DebugMode = true;
    form->LoadPlane(2.0, 0);
    rtl::TStrings* lines = FormProgInfo->MeInfo->Lines();
    ASSERT_EQ(lines->Count(), 9);
    EXPECT_EQ(lines->Get(0), "LoadPlane: Vor dem Laden");
    EXPECT_EQ(lines->Get(1), "Result.x    : -1");
    EXPECT_EQ(lines->Get(4), "PlaneHeight : 2");
    EXPECT_EQ(lines->Get(5), "LoadPlane: Nach dem Laden");
    EXPECT_EQ(lines->Get(8), "Result.Feld : 0");
}

TEST_F(PlanesWindowTest, AfterLoadingKeepsThePlaneIndexWhenItStillExists) {
    StartUp();
    for (double z : {1.0, 2.0, 3.0, 4.0}) AddPoint(0, 0, z, 1);
    HasEPlanes = true;
    form->afterLoading();
    ASSERT_EQ(form->CBPlanes->Items()->Count(), 4);
    EXPECT_EQ(form->CBPlanes->Items()->Get(0), "1,0");
    form->CBPlanes->SetItemIndex(3);

    form->afterLoading();  // four heights: item 3 stays
    EXPECT_EQ(form->CBPlanes->ItemIndex(), 3);

    ClearFeld2Dim();
    for (double z : {1.0, 2.0, 3.0}) AddPoint(0, 0, z, 1);
    form->afterLoading();  // three heights: back to item 0
    EXPECT_EQ(form->CBPlanes->ItemIndex(), 0);
    EXPECT_EQ(PlaneList, Arr({1.0, 2.0, 3.0}));
}

TEST_F(PlanesWindowTest, AfterLoadingChoosesAFieldTypeThatHasPlanes) {
    StartUp();
    // Nothing loaded: the field type ends on E and the combo keeps its contents.
    form->CBPlanes->Items()->Add("7,0");
    form->afterLoading();
    EXPECT_EQ(form->RGFeldTyp->ItemIndex(), 0);
    EXPECT_EQ(form->CBPlanes->Items()->Count(), 1);

    // Only H planes: H is chosen and its heights are listed without the offset.
    AddPoint(0, 0, 101.5, 1);
    AddPoint(0, 0, 102.0, 1);
    HasHPlanes = true;
    form->afterLoading();
    EXPECT_EQ(form->RGFeldTyp->ItemIndex(), 1);
    EXPECT_EQ(PlaneList, Arr({1.5, 2.0}));
    EXPECT_EQ(form->EditPWRShow->Text(), "750 W");
    EXPECT_EQ(form->SBPowerShow->Position(), 750);
}

// Models driven with 1 V have a few mW of input power: the "File" field shows it with three
// significant digits below 1 W rather than "0 W".
TEST_F(PlanesWindowTest, TheFilePowerIsShownWithThreeSignificantDigits) {
    StartUp();
    AddPoint(0, 0, 2.0, 1);
    HasEPlanes = true;
    form->afterLoading();
    const std::pair<double, const char*> cases[] = {
        {0.010207, "0,0102 W"}, {7.0432e-4, "0,000704 W"}, {0.5, "0,500 W"},
        {0.009996, "0,0100 W"}, {0.99996, "1,00 W"},       {1, " 1 W"},
        {100, "100 W"},         {1.5, " 2 W"},
        // Below 0,0001 W and from 100 kW on with a power of ten, the mantissa rounded up into
        // the next power where it reaches 10.
        {1e-4, "0,000100 W"},   {9.996e-5, "1,00E-4 W"},    {1e-9, "1,00E-9 W"},
        {7.0449e-12, "7,04E-12 W"}, {4.9e-324, "4,94E-324 W"}, {99999.4, "99999 W"},
        {99999.5, "1,00E5 W"},  {123456, "1,23E5 W"},       {1e308, "1,00E308 W"},
    };
    for (const auto& [power, text] : cases) {
        Power = power;
        form->ShowPlane(2.0);
        EXPECT_EQ(form->EditPWRin->Text(), text) << power;
    }
}

TEST_F(PlanesWindowTest, WhatLoadedListsEAndOtherHeights) {
    StartUp();
    // 55 m lies in the E window, 97.5 is the H plane at -2.5 m.
    for (double z : {2.0, 1.5, 102.0, 202.0, 55.0, 97.5}) AddPoint(0, 0, z, 1);
    form->whatLoaded();
    rtl::TStrings* lines = FormProgInfo->MeInfo->Lines();
    ASSERT_EQ(lines->Count(), 3);
    EXPECT_EQ(lines->Get(0), "what loaded: gefundene Ebenen ");
    EXPECT_EQ(lines->Get(1), "E-Feld: 1,5  2,0  55,0  ");
    EXPECT_EQ(lines->Get(2), "H-Feld: -2,5  2,0  102,0  ");  // impedance planes appear at height + 100
}

// The check before a new field is shown takes each plane once, however many distinct heights it
// holds: a field of 8 times as many points, each at its own height within one listed plane, takes
// about 8 times as long, not 64 times.
TEST(FieldCheckTest, OnePlaneOfDistinctHeightsIsCheckedInLinearTime) {
    const auto seconds = [](int n) {
        DoubleArray x, y, z, e;
        for (int i = 0; i < n; ++i) {
            x.push_back((i % 100) * 0.5);
            y.push_back((i / 100) * 0.5);
            z.push_back(10.0 + (i - n / 2) * 1e-7);
            e.push_back(1.0);
        }
        const DoubleArray* const values[4] = {&e, &e, &e, &e};
        double best = 1e9;
        for (int run = 0; run < 3; ++run) {
            const auto t0 = std::chrono::steady_clock::now();
            const FieldFault fault = CheckFieldCanBeShown(x, y, z, values, 100);
            const std::chrono::duration<double> t = std::chrono::steady_clock::now() - t0;
            EXPECT_EQ(fault.Reason, "");
            best = std::min(best, t.count());
        }
        return best;
    };
    const double small = seconds(2500), large = seconds(20000);
    EXPECT_LT(large, 24 * small) << small << " s for 2500 points, " << large << " s for 20000";
}
