import { forwardRef, type ReactNode, type Ref } from 'react';

export interface ReserveCellProps {
  /** The actions shown now. */
  readonly children?: ReactNode;
  /** Actions the cell keeps room for, drawn invisibly, so the bar does not jump when they come and go. */
  readonly reserve?: ReactNode;
  readonly className?: string;
  readonly shownRef?: Ref<HTMLDivElement>;
}

export const ReserveCell = forwardRef<HTMLDivElement, ReserveCellProps>(function ReserveCell(
  { children, reserve, className, shownRef },
  ref,
) {
  return (
    <div ref={ref} className={className === undefined ? 'reserveCell' : `reserveCell ${className}`}>
      {reserve !== undefined && reserve !== null && (
        <div className="reserveCellCopy" aria-hidden="true" inert>
          {reserve}
        </div>
      )}
      <div ref={shownRef} className="reserveCellShown">
        {children}
      </div>
    </div>
  );
});
