// The tags screens (the management page, the pinned tags section) and the pieces every management
// list shares: manual order by dragging, the row menu, the inline name field.
export { QuickFiltersFollower } from './QuickFiltersFollower';
export * from './sortable';
export { managementRowMenu } from './managementRowMenu';
export type { ManagementRowMenuInput } from './managementRowMenu';
export { MANAGEMENT_GLYPHS } from './managementGlyphs';
export { InlineNameInput } from './InlineNameInput';
export type { InlineNameInputProps } from './InlineNameInput';
export { TagsManagement } from './TagsManagement';
export type { TagsManagementProps } from './TagsManagement';
export { MANAGE_ROW_IGNORE } from './manageRowIgnore';
export { ManagementPage, PinnedRows } from './ManagementPage';
export type { ManagementCreate, ManagementPageProps, PinnedRowsProps } from './ManagementPage';
export { ManageRow, SortableManageRow } from './ManageRow';
export type { ManageRowProps } from './ManageRow';
export { PinnedTagsSidebarSection } from './PinnedTagsSidebarSection';
export type { PinnedTagsSidebarSectionProps } from './PinnedTagsSidebarSection';
