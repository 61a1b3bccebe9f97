// The display engine: window, context, modes and presenting.
