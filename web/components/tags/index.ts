// The tags screens: the management page, the pinned tags section, the quick filters follower. The
// pieces every management list shares live in ../kit/management.
export { QuickFiltersFollower } from './QuickFiltersFollower';
export { TagsManagement } from './TagsManagement';
export { PinnedTagsSidebarSection } from './PinnedTagsSidebarSection';
