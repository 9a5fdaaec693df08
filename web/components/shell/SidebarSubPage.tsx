import { ColorsManagement } from '../colors';
import { SavedFiltersManagement } from '../filters/SavedFiltersManagement';
import { TagsManagement } from '../tags';
import type { SidebarPage } from './sidebarNavItems';

/** The sub-pages the sidebar shows in place of its navigation, with their header titles. */
export const MANAGEMENT_PAGES = {
  tags: 'tags.managementHeaderTitle',
  filters: 'savedFilters.managementHeaderTitle',
  colors: 'colors.managementHeaderTitle',
} as const satisfies Partial<Record<SidebarPage, string>>;

export type ManagementPage = keyof typeof MANAGEMENT_PAGES;

export function isManagementPage(page: SidebarPage): page is ManagementPage {
  return page in MANAGEMENT_PAGES;
}

export interface SidebarSubPageProps {
  readonly page: ManagementPage;
  readonly editMode: boolean;
  readonly onToggleEditMode: () => void;
  readonly onShowList: () => void;
}

/** The body of a management sub-page (tags, saved filters, colours). */
export function SidebarSubPage({ page, editMode, onToggleEditMode, onShowList }: SidebarSubPageProps) {
  const props = { editMode, onToggleEditMode, onShowList };
  switch (page) {
    case 'tags':
      return <TagsManagement {...props} />;
    case 'colors':
      return <ColorsManagement {...props} />;
    case 'filters':
      return <SavedFiltersManagement {...props} />;
  }
}
