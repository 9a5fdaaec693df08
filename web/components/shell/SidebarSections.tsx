import { PinnedColorsSidebarSection } from '../colors';
import { SavedFiltersSidebarSection } from '../filters/SavedFiltersSidebarSection';
import { PinnedTagsSidebarSection } from '../tags';
import type { SidebarPage } from './sidebarNavItems';

export interface SidebarSectionsProps {
  readonly showLabels: boolean;
  readonly onOpenPage: (page: SidebarPage) => void;
  /** The list comes back (narrow layouts) and the sidebar returns to its navigation. */
  readonly onShowList: () => void;
}

/** The pinned sections below the navigation items: saved filters, tags, colours. */
export function SidebarSections({ showLabels, onOpenPage, onShowList }: SidebarSectionsProps) {
  return (
    <>
      <SavedFiltersSidebarSection showLabels={showLabels} onOpenManagement={() => onOpenPage('filters')} onShowList={onShowList} />
      <PinnedTagsSidebarSection showLabels={showLabels} onOpenManagement={() => onOpenPage('tags')} onShowList={onShowList} />
      <PinnedColorsSidebarSection showLabels={showLabels} onOpenManagement={() => onOpenPage('colors')} onShowList={onShowList} />
    </>
  );
}
