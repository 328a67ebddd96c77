#pragma once

// Where the split job stands, as the window's Cancel image and close
// question see it.
enum class TJobState { Idle, Running, CancelRequested };
