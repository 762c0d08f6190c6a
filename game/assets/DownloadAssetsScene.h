#pragma once
// The scene "DownloadAssets" on a 1920 x 1080 canvas: a backdrop, the layer
// shown before the size question, and the loading layer with the progress
// bar and the "50% 1.50 MB / 3.00 MB" text; the controller DownloadAssrts
// runs the pass.
namespace download {

void RegisterDownloadAssetsScene();

}  // namespace download
