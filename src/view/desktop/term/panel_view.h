#pragma once

// The tool the terminal page's right-hand panel shows. A value that names no tool leaves the
// panel with a notice instead.
enum class PanelView { Monitor = 0, Sftp = 1, Commands = 2 };
