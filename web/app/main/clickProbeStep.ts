// The main window's click probe, told the class names of the drawing toolbars it describes.

import { drawingPanelClasses as panel } from '../../components/annotation';
import { installClickProbe, type ProbeClasses } from '../../feature/click-probe';
import type { PlatformAdapter } from '../../platform/adapter';

export const drawingToolbarClasses: ProbeClasses = {
  strip: panel.panelStrip,
  groupRow: panel.panelStripGroupRow,
  tool: panel.segButton,
  toolActive: panel.segButtonActive,
  swatch: panel.swatch,
  swatchActive: panel.swatchActive,
  size: panel.sizeButton,
  sizeActive: panel.sizeButtonActive,
};

export function installMainClickProbe(adapter: PlatformAdapter): void {
  installClickProbe(adapter, drawingToolbarClasses);
}
