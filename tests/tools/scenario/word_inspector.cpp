#include "word_inspector.h"

#include "office/automation/error.h"
#include "office/automation/vb.h"

namespace scenario {

namespace {

using office::Variant;

std::shared_ptr<office::word::Application> nth(const office::word::Office& office, const Variant& n)
{
    const long index = office::vb::CLng(n);
    const auto& all = office.instances();
    if (index < 1 || index > static_cast<long>(all.size()))
        office::raise(office::err::SubscriptOutOfRange, "no word-processor instance " +
                                                            std::to_string(index) + " runs (" +
                                                            std::to_string(all.size()) + " do)");
    return all[static_cast<std::size_t>(index - 1)];
}

} // namespace

const office::MemberTable& WordInspector::members() const
{
    using I = WordInspector;
    static const auto table =
        office::MemberTableOf<I>("WordInspector")
            .property("Count",
                      [](I& self, const office::Params&) {
                          return Variant(static_cast<long>(self.office_.instances().size()));
                      })
            .method("Instance",
                    [](I& self, const office::Params& p) {
                        return Variant(office::ObjectRef(nth(self.office_, p[0])));
                    },
                    {"Index"})
            .method("Quit",
                    [](I& self, const office::Params& p) {
                        self.office_.quit(nth(self.office_, p[0]));
                        return Variant();
                    },
                    {"Index"})
            .method("QuitAll", [](I& self, const office::Params&) {
                while (self.office_.isRunning())
                    self.office_.quit(self.office_.instances().front());
                return Variant();
            });
    return table;
}

} // namespace scenario
