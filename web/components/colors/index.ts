// The colours screens: the pinned colours section, the colours page, the swatch.
export { ColorSwatch } from './ColorSwatch';
export type { ColorSwatchProps } from './ColorSwatch';
export { ColorsManagement } from './ColorsManagement';
export type { ColorsManagementProps } from './ColorsManagement';
export { PinnedColorsSidebarSection } from './PinnedColorsSidebarSection';
export type { PinnedColorsSidebarSectionProps } from './PinnedColorsSidebarSection';
