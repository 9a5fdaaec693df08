// The tags screens (the management page, the pinned tags section) and the pieces every management
// list shares: manual order by dragging, the row menu, the inline name field.
export { QuickFiltersFollower } from './QuickFiltersFollower';
export * from '../kit/sortable';
export { managementRowMenu } from '../kit/management/managementRowMenu';
export type { ManagementRowMenuInput } from '../kit/management/managementRowMenu';
export { MANAGEMENT_GLYPHS } from '../kit/management/managementGlyphs';
export { InlineNameInput } from '../kit/management/InlineNameInput';
export type { InlineNameInputProps } from '../kit/management/InlineNameInput';
export { TagsManagement } from './TagsManagement';
export type { TagsManagementProps } from './TagsManagement';
export { MANAGE_ROW_IGNORE } from '../kit/management/manageRowIgnore';
export { ManagementPage, PinnedRows } from '../kit/management/ManagementPage';
export type { ManagementCreate, ManagementPageProps, PinnedRowsProps } from '../kit/management/ManagementPage';
export { ManageRow, SortableManageRow } from '../kit/management/ManageRow';
export type { ManageRowProps } from '../kit/management/ManageRow';
export { PinnedTagsSidebarSection } from './PinnedTagsSidebarSection';
export type { PinnedTagsSidebarSectionProps } from './PinnedTagsSidebarSection';
