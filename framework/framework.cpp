// The component framework: placeholder until the object model lands.
