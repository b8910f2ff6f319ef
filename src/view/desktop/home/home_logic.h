#pragma once

// The main window page's controller. The route page, the side menu and the host list look it
// up; so far they need only that it exists.
class HomeLogic
{
};
