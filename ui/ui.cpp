// User-interface components: fonts and text, the HTML page browser, the mouse
// pointer and the 2D renderer component that the menus draw through.
// Its parts arrive with their own files.
