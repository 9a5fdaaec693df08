// Entry of the browser check of the page's canvas services: puts the renderer and the services on
// the window of a bare chromium page.

import { compositeDrawingPng, renderThumbnailJpeg } from '../composite';
import { pageCanvasServices } from '../pageCanvasServices';

Object.assign(window, { kelpaRender: { compositeDrawingPng, renderThumbnailJpeg, pageCanvasServices } });
