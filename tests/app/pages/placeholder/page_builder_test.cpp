// The page of each root destination: Home, the placeholder of each unfinished tool with its
// title and filled icon, and an error for an index without a page.

#include "app/pages/page_builder.h"

#include <gtest/gtest.h>

#include "app/navigation/app_destination.h"
#include "app/navigation/argument_error.h"
#include "app/pages/home/home_page.h"
#include "app/pages/placeholder/placeholder_page.h"
#include "app/toolkit/gtk_test_support.h"

namespace vv {
namespace {

class PageBuilderTest : public testing::Test {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    Scheduler::setInstance(&scheduler);
  }
  void TearDown() override { Scheduler::setInstance(nullptr); }

  // Takes ownership of a managed page.
  template <class T>
  T* own(Gtk::Widget* page) {
    owned.reset(page);
    return dynamic_cast<T*>(page);
  }

  ManualScheduler scheduler;
  std::unique_ptr<Gtk::Widget> owned;
};

TEST_F(PageBuilderTest, HomeIsTheHomePage) { EXPECT_NE(own<HomePage>(buildPageForDestination(0)), nullptr); }

TEST_F(PageBuilderTest, ToolsAreUnderConstruction) {
  for (int index = 1; index <= 7; ++index) {
    auto* page = own<PlaceholderPage>(buildPageForDestination(index));
    ASSERT_NE(page, nullptr) << index;
    const AppDestination& destination = appDestinations()[index];
    EXPECT_EQ(page->titleLabel().get_text(), destination.title);
    EXPECT_EQ(page->messageLabel().get_text(), "This page is under construction.");
    EXPECT_EQ(page->icon().codePoint(), destination.selectedIcon.codePoint);
    EXPECT_TRUE(page->icon().filled());
    EXPECT_EQ(page->icon().iconSize(), 96);
  }
}

TEST_F(PageBuilderTest, IndexesWithoutAPageAreAnError) {
  for (int index : {-1, 10, 11}) {
    try {
      buildPageForDestination(index);
      ADD_FAILURE() << index;
    } catch (const ArgumentError& error) {
      EXPECT_EQ(error.message(), "Unknown destination index: " + std::to_string(index));
    }
  }
}

}  // namespace
}  // namespace vv
