import { UnstyledButton } from '@mantine/core';
import type { ReactNode } from 'react';
import { Icon } from '../../../platform/theme';
import type { TaskSection } from '../../../stores/tasks-store';
import { GLYPHS } from '../../kit/icons';

export interface TaskSectionHeaderProps {
  readonly section: TaskSection;
  readonly title: string;
  readonly count: number;
  readonly folded: boolean;
  readonly onToggle: () => void;
  /** The section's own action (Clear done, Empty trash). */
  readonly action?: ReactNode;
}

/** The foldable header of one section of a note's tasks: its title, its count and a chevron. */
export function TaskSectionHeader({ section, title, count, folded, onToggle, action }: TaskSectionHeaderProps) {
  return (
    <div className="taskSectionHeader" data-task-section={section} data-folded={folded || undefined}>
      <UnstyledButton className="taskSectionToggle" aria-expanded={!folded} onClick={onToggle}>
        <span className="taskSectionChevron" aria-hidden>
          <Icon codePoint={folded ? GLYPHS.chevronRight : 0xe5cf} size="md" />
        </span>
        <span className="taskSectionTitle">{title}</span>
        <span className="taskSectionCount">{count}</span>
      </UnstyledButton>
      {action}
    </div>
  );
}
