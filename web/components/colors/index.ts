// The colours screens: the pinned colours section, the colours page, the swatch.
export { ColorsManagement } from './ColorsManagement';
export { PinnedColorsSidebarSection } from './PinnedColorsSidebarSection';
