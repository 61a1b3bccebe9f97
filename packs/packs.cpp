// Shader packs and the Mods menu: finding, loading, configuring and reloading
// the packs under "shaders/", and the HTML pages that choose and tune them.
// Its parts arrive with their own files.
